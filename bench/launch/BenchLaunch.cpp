// bench_launch RSSFILE PROGRAM [ARGS...]: runs PROGRAM, writes its peak resident memory in KiB to RSSFILE
// and ends with its status. A child's peak counts the memory of the process it was forked from, so the
// benchmarks start their programs from this small process rather than from their own large one.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    int nStatus = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &nStatus, 0, &usage) < 0)
        return 126;
    if (FILE* f = std::fopen(argv[1], "w")) {
        std::fprintf(f, "%ld\n", usage.ru_maxrss);
        std::fclose(f);
    }
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
}
