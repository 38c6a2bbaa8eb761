// Runs two commands alternately, many times, and gives for each the median
// CPU time (user + system, in microseconds, from wait4) and, separately, the
// median peak memory. Alternating spreads any drift of the machine evenly.
//   mede RUNS -- COMMAND_A ... -- COMMAND_B ...

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Medida {
    long long cpuUs;
    // ru_maxrss is in KiB on Linux, which the / 1024.0 in main relies on.
    long maxRssKiB;
};

// Runs one command to its end and returns what it used. argv must end with a null pointer for
// execvp. A command that exits with anything but 0 ends the whole program, so no failed run enters
// a median.
Medida Executa(const std::vector<char*>& argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    int status = 0;
    rusage uso{};
    wait4(pid, &status, 0, &uso);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "mede: %s failed\n", argv[0]);
        std::exit(1);
    }
    const auto us = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    return {us(uso.ru_utime) + us(uso.ru_stime), uso.ru_maxrss};
}

// Takes a copy, so the caller's order is kept. The vector must not be empty; an even count gives
// the upper middle, so 1, 2, 3, 4 gives 3.
template <typename T>
T Mediana(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: mede RUNS -- COMMAND_A ... -- COMMAND_B ...\n");
        return 2;
    }
    const int execucoes = std::atoi(argv[1]);
    std::vector<char*> a, b;
    std::vector<char*>* atual = &a;
    for (int i = 3; i < argc; ++i) {
        // Only the first separator after COMMAND_A splits; a later "--" is passed to COMMAND_B as
        // an argument.
        if (std::strcmp(argv[i], "--") == 0 && atual == &a) {
            atual = &b;
            continue;
        }
        atual->push_back(argv[i]);
    }
    // atoi gives 0 for text that is no number, so that is refused here too.
    if (a.empty() || b.empty() || execucoes < 1) {
        std::fprintf(stderr, "mede: two commands and a number of runs, please\n");
        return 2;
    }
    a.push_back(nullptr);
    b.push_back(nullptr);
    std::vector<long long> cpuA, cpuB;
    std::vector<long> memA, memB;
    for (int i = 0; i < execucoes; ++i) {
        const Medida ma = Executa(a), mb = Executa(b);
        cpuA.push_back(ma.cpuUs);
        memA.push_back(ma.maxRssKiB);
        cpuB.push_back(mb.cpuUs);
        memB.push_back(mb.maxRssKiB);
    }
    std::printf("%-8s CPU median %8.3f ms   peak memory median %7.1f MiB\n", "A", Mediana(cpuA) / 1000.0,
                Mediana(memA) / 1024.0);
    std::printf("%-8s CPU median %8.3f ms   peak memory median %7.1f MiB\n", "B", Mediana(cpuB) / 1000.0,
                Mediana(memB) / 1024.0);
    std::printf("B/A      CPU %.3f x   peak memory %+.1f MiB   (%d runs each, alternating)\n",
                double(Mediana(cpuB)) / double(Mediana(cpuA)), (Mediana(memB) - Mediana(memA)) / 1024.0, execucoes);
    return 0;
}
