/*
 * Runs a command line as a child process, waits for it to end and reports that it started, its
 * wall-clock seconds, exit code and peak working set in megabytes. LineaDeOrdenes quotes each
 * UTF-8 argument into one wide command line, and Ejecutar starts it, in quiet mode with standard
 * output sent to NUL.
 */
#include "measured_process.hpp"

#include "platform/win32/argument_quoting.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"
#include <psapi.h>

#include <chrono>
#include <cstdio>

namespace tt::bench {

namespace {

// The command line CommandLineToArgvW splits back into `orden`.
std::wstring LineaDeOrdenes(const std::vector<std::string>& orden) {
    std::wstring linea;
    for (const std::string& argumento : orden) {
        if (!linea.empty()) linea += L' ';
        linea += platform::QuotedArgument(platform::WideFromUtf8(argumento));
    }
    return linea;
}

} // namespace

Medida Ejecutar(const std::vector<std::string>& orden, bool callado) {
    std::wstring linea = LineaDeOrdenes(orden);
    STARTUPINFOW arranque{};
    arranque.cb = sizeof arranque;
    // The NUL handle must be inheritable, and handles are inherited only in quiet mode, where
    // callado is passed as bInheritHandles.
    SECURITY_ATTRIBUTES heredable{sizeof heredable, nullptr, TRUE};
    HANDLE nulo = INVALID_HANDLE_VALUE;
    if (callado) {
        nulo = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &heredable, OPEN_EXISTING, 0, nullptr);
        arranque.dwFlags = STARTF_USESTDHANDLES;
        // STARTF_USESTDHANDLES takes all three handles from the struct, so input and errors are
        // set to the parent's own.
        arranque.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        arranque.hStdOutput = nulo;
        arranque.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    std::fflush(stdout);
    PROCESS_INFORMATION proceso{};
    const auto inicio = std::chrono::steady_clock::now();
    const BOOL creado =
        CreateProcessW(nullptr, linea.data(), nullptr, nullptr, callado, 0, nullptr, nullptr, &arranque, &proceso);
    // The child holds its own inherited copy, so the parent's closes here, even when creation
    // failed.
    if (nulo != INVALID_HANDLE_VALUE) CloseHandle(nulo);
    if (!creado) return {};
    WaitForSingleObject(proceso.hProcess, INFINITE);
    Medida medida;
    medida.arrancado = true;
    medida.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    DWORD codigo = 0;
    if (GetExitCodeProcess(proceso.hProcess, &codigo)) medida.codigo = static_cast<int>(codigo);
    PROCESS_MEMORY_COUNTERS contadores{};
    // PeakWorkingSetSize is in bytes, so 209715200 bytes gives 200.0.
    if (GetProcessMemoryInfo(proceso.hProcess, &contadores, sizeof contadores))
        medida.megasPico = static_cast<double>(contadores.PeakWorkingSetSize) / (1024.0 * 1024.0);
    CloseHandle(proceso.hThread);
    CloseHandle(proceso.hProcess);
    return medida;
}

} // namespace tt::bench
