// Temporary entry of the checker; the run skeleton replaces it.
int main() { return 0; }
