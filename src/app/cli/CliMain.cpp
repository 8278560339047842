// tarnwick-cli: the console front end over the engine and the store.
#include <windows.h>

#include <string>

#include "app/cli/CliCommands.h"
#include "app/cli/CliConsole.h"
#include "ui/SessionLog.h"

namespace {

struct CliCommand {
    const wchar_t* name;
    const wchar_t* usage;
    int (*run)(const CliArguments&);
};

const CliCommand kCommands[] = {
    {L"raw", L"raw URL|LABEL COMMAND...      log in and send each command, printing the replies", RunRawCommand},
    {L"login", L"login URL|LABEL               log in and print the features the server announced", RunLoginCommand},
};

void PrintUsage()
{
    PrintLine(L"usage: tarnwick-cli COMMAND ARGUMENTS...");
    PrintLine(L"A server is a saved site's label or a URL: ftp://user:password@host:port/path,");
    PrintLine(L"ftpes:// for explicit TLS, ftps:// for implicit TLS.");
    for (const CliCommand& command : kCommands)
        PrintLine(std::wstring(L"  ") + command.usage);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    std::wstring name = argv[1];
    for (const CliCommand& command : kCommands) {
        if (name != command.name)
            continue;
        InitSessionLog();
        ConsoleLogEcho echo;
        return command.run(CliArguments(argv + 2, argv + argc));
    }
    PrintError(L"unknown command \"" + name + L"\"");
    PrintUsage();
    return 2;
}
