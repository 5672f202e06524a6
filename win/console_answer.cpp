/*
 * Splits the process's command line, lets the first argument decide the answer and writes that
 * answer to the first output that takes it. Without arguments nothing is written and the result is
 * empty, so the caller goes on to its window. Otherwise the result is the exit code: 0 for help
 * and version, 2 for an unknown argument.
 */
#include "win/console_answer.h"

// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>

#include "packaging/build_info.h"
#include "session/app_title.h"
#include "win/wide_text.h"

namespace karvon::win {

namespace {

constexpr std::string_view HelpText =
    "Usage: karvon-calc [--help | --version]\n"
    "\n"
    "Opens the Karvon and Dorna PLL clock calculator window. Oscillators added with\n"
    "\"Add New Osc\" are kept in myosc.cfg in the current directory.\n"
    "\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "karvon-calc-cli gives the same results on the command line.\n";

// A console shows the text, a redirected output (a file, a pipe, NUL) takes
// the bytes; a program started without either attaches to the console it was
// started from, and with none at all a message box shows the text.
void Tell(std::string_view text, bool error) {
    HANDLE output = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD written = 0, mode = 0;
    // A windowed program may have no standard handle, given as null or as INVALID_HANDLE_VALUE;
    // either leads on to the parent's console.
    if (output && output != INVALID_HANDLE_VALUE) {
        // GetConsoleMode succeeds on a console handle and fails on a file or pipe, which tells the
        // two apart.
        if (GetConsoleMode(output, &mode)) {
            const std::wstring wide = Wide(text);
            WriteConsoleW(output, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
            return;
        }
        if (GetFileType(output) != FILE_TYPE_UNKNOWN) {
            WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            return;
        }
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // After attaching, CONOUT$ names the console's own screen, whatever the standard handles
        // hold.
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            const std::wstring wide = Wide(text);
            WriteConsoleW(console, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
            CloseHandle(console);
            FreeConsole();
            return;
        }
        FreeConsole();
    }
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(ApplicationTitle).c_str(), MB_OK | (error ? MB_ICONERROR : 0));
}

}  // namespace

std::optional<int> AnswerOnConsole() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return std::nullopt;
    std::optional<int> exitCode;
    // Argument 0 is the program's name. The loop ends at the first answer, so "--version --help"
    // prints the version alone.
    for (int i = 1; i < count && !exitCode; ++i) {
        const std::wstring_view argument = arguments[i];
        if (argument == L"--version") {
            Tell(std::string("karvon-calc ") + ProgramVersion + "\n", false);
            exitCode = 0;
        } else if (argument == L"--help" || argument == L"-h" || argument == L"/?") {
            Tell(HelpText, false);
            exitCode = 0;
        } else {
            Tell("karvon-calc: error: unknown argument '" + Narrow(argument) + "' (see karvon-calc --help)\n", true);
            exitCode = 2;
        }
    }
    // The strings and their array are one block, freed after the loop because argument points into
    // it.
    LocalFree(arguments);
    return exitCode;
}

}  // namespace karvon::win
