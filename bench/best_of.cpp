// best_of N command [arguments...]: runs the command N times, its output discarded, and prints
// the shortest wall-clock time of a run in seconds, each run timed from the fork that starts it
// to the end of the wait for it. Used by ondrik_bench.sh for runs of a few milliseconds: a
// shell that starts the command itself adds the cost of copying the shell (a fraction of a
// millisecond here) to every run, and measures that as much as the program.
// Exits with 2 when the command cannot be run, else with the status of its last run.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double seconds(const timespec& from, const timespec& to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) +
           static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 2 ? std::atoi(argv[1]) : 0;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: best_of N command [arguments...]\n");
        return 2;
    }
    double best = -1;
    int status = 0;
    for (int i = 0; i < runs; i++) {
        timespec start{};
        timespec end{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        pid_t child = fork();
        if (child < 0) {
            std::perror("best_of: fork");
            return 2;
        }
        if (child == 0) {
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        if (waitpid(child, &status, 0) < 0) {
            std::perror("best_of: waitpid");
            return 2;
        }
        clock_gettime(CLOCK_MONOTONIC, &end);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            std::fprintf(stderr, "best_of: cannot run %s\n", argv[2]);
            return 2;
        }
        double t = seconds(start, end);
        if (best < 0 || t < best) {
            best = t;
        }
    }
    std::printf("%.6f\n", best);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
