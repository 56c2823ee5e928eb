// Temporary entry of the term tool; the main module replaces it.
int main() { return 0; }
