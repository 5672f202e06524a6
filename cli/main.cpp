#include <CLI/CLI.hpp>
#include <iostream>

#include "cli_support.h"
#include "commands.h"
#include "core/number_text.h"

int main(int argc, char** argv) {
    CLI::App app;
    karvon::cli::DefineCommandLine(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return karvon::cli::UsageExitCode;
    } catch (const karvon::cli::TCliError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return e.ExitCode;
    } catch (const karvon::EConvertError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return karvon::cli::UsageExitCode;
    }
    return 0;
}
