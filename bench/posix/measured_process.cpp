/*
 * Runs a program in a child process with fork and execvp, timing it on a steady clock from just
 * before the fork until wait4 reaps that child; wait4 also supplies the child's peak memory.
 */
#include "measured_process.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tt::bench {

Medida Ejecutar(const std::vector<std::string>& orden, bool callado) {
    std::vector<char*> argumentos;
    for (const std::string& argumento : orden) argumentos.push_back(const_cast<char*>(argumento.c_str()));
    argumentos.push_back(nullptr);

    // Flushed before the fork so that what we have already printed appears ahead of the child's
    // output on the shared descriptor.
    std::fflush(stdout);
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t hijo = fork();
    if (hijo < 0) return {};
    if (hijo == 0) {
        if (callado) {
            const int nulo = open("/dev/null", O_WRONLY);
            if (nulo >= 0) dup2(nulo, STDOUT_FILENO);
        }
        execvp(argumentos[0], argumentos.data());
        // This is reached only when execvp fails. _exit skips the copied stdio buffers, and the
        // parent reads 127 as not started.
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    // Retries when a signal interrupts the wait. Any other failure returns a default Medida, whose
    // arrancado is false.
    while (wait4(hijo, &estado, 0, &uso) < 0)
        if (errno != EINTR) return {};
    Medida medida;
    medida.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    medida.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    medida.arrancado = medida.codigo != 127;
    medida.megasPico = static_cast<double>(uso.ru_maxrss) / 1024.0; // kilobytes
    return medida;
}

} // namespace tt::bench
