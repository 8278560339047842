// tarnwick-cli: the console front end over the engine and the store.
#include <windows.h>

#include <string>

#include "TarnwickVersion.h"
#include "app/cli/CliCommands.h"
#include "app/cli/CliConsole.h"
#include "app/cli/CliServer.h"
#include "store/Registry.h"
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
    {L"get", L"get URL|LABEL REMOTE LOCAL     download one file, showing progress", RunGetCommand},
    {L"get", L"get -r URL|LABEL REMOTE LOCALDIR [--overwrite|--skip] [--keep-partial|--delete-partial]  download "
             L"a file or folder tree into LOCALDIR",
     RunGetCommand},
    {L"put", L"put URL|LABEL LOCAL REMOTE     upload one file, showing progress", RunPutCommand},
    {L"put", L"put -r URL|LABEL LOCAL REMOTEDIR [--overwrite|--skip] [--keep-partial|--delete-partial]  upload a "
             L"file or folder tree into REMOTEDIR",
     RunPutCommand},
    {L"sync", L"sync URL|LABEL LOCALDIR [REMOTEDIR] [--dry-run] [--yes] [--overwrite|--skip]  bring both trees to "
              L"the newest copy of every file; --dry-run lists the transfers only, --yes confirms without asking",
     RunSyncCommand},
    {L"compare", L"compare URL|LABEL LOCALDIR [REMOTEDIR]  list what each side would get from the other",
     RunCompareCommand},
    {L"test", L"test URL|LABEL [--full]       the connection test: its report and step table", RunTestCommand},
    {L"ls", L"ls URL|LABEL [PATH]           list a remote folder: name, size, kind, time (UTC), permissions",
     RunLsCommand},
    {L"mkdir", L"mkdir URL|LABEL PATH          create a remote folder", RunMkdirCommand},
    {L"rmdir", L"rmdir URL|LABEL PATH          remove an empty remote folder", RunRmdirCommand},
    {L"rm", L"rm URL|LABEL NAME             delete a remote file", RunRmCommand},
    {L"rm", L"rm -r [--yes] URL|LABEL NAME...  delete remote files and folders with everything in them; --yes "
            L"confirms the delete without asking", RunRmCommand},
    {L"chmod", L"chmod URL|LABEL DIGITS NAME...  change the permissions of remote files (SITE chmod), e.g. 755",
     RunChmodCommand},
    {L"mv", L"mv URL|LABEL OLD NEW          rename or move a remote file or folder", RunMvCommand},
    {L"rmtree", L"rmtree URL|LABEL FOLDER       delete a remote folder with everything in it", RunRmtreeCommand},
    {L"cd", L"cd URL|LABEL PATH             change the remote folder and print the server's path for it",
     RunCdCommand},
    {L"pwd", L"pwd URL|LABEL                 print the remote folder a session starts in", RunPwdCommand},
    {L"sites", L"sites                         list the saved sites: label, server, user, folder", RunSitesCommand},
    {L"site-add",
     L"site-add LABEL SERVER[:PORT] [USER [PASSWORD]] [--security plain|explicit|implicit] [--remote FOLDER] "
     L"[--local FOLDER]  save a site",
     RunSiteAddCommand},
    {L"site-rm", L"site-rm LABEL [SERVER [USER]]  delete saved sites", RunSiteRemoveCommand},
    {L"export-sites", L"export-sites FILE [LABEL...] [--overwrite|--skip]  write saved sites to a text file",
     RunExportSitesCommand},
    {L"import-sites", L"import-sites FILE [--overwrite|--skip]  store the sites of a text file", RunImportSitesCommand},
    {L"export-settings", L"export-settings FILE [--overwrite|--skip]  write the three FTP options to a text file",
     RunExportSettingsCommand},
    {L"import-settings", L"import-settings FILE          store the FTP options of a text file", RunImportSettingsCommand},
};

void PrintUsage()
{
    PrintLine(L"usage: tarnwick-cli [--registry KEY] [--allow-plain] [--trust-fingerprint SHA256] COMMAND ARGUMENTS...");
    PrintLine(L"       tarnwick-cli --version");
    PrintLine(L"--registry keeps sites and settings below another key of HKEY_CURRENT_USER than the product's.");
    PrintLine(L"--allow-plain logs in without TLS, the password in clear text, when a server refuses AUTH TLS.");
    PrintLine(L"--trust-fingerprint accepts the server certificate with this SHA-256 fingerprint although it does not verify.");
    PrintLine(L"A server is a saved site's label or a URL: ftp://user:password@host:port/path,");
    PrintLine(L"ftpes:// for explicit TLS, ftps:// for implicit TLS.");
    for (const CliCommand& command : kCommands)
        PrintLine(std::wstring(L"  ") + command.usage);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int first = 1;
    for (;;) {
        std::wstring option = first < argc ? argv[first] : L"";
        if (option == L"--version") {
            PrintLine(L"tarnwick-cli " TARNWICK_VERSION_TEXT);
            FlushOutput();
            return 0;
        } else if (option == L"--registry" && first + 1 < argc) {
            SetProductKeyPath(argv[first + 1]);
            first += 2;
        } else if (option == L"--allow-plain") {
            AllowPlainLogIns();
            ++first;
        } else if (option == L"--trust-fingerprint" && first + 1 < argc) {
            if (!TrustFingerprint(argv[first + 1])) {
                PrintError(L"\"" + std::wstring(argv[first + 1]) +
                           L"\" is not a SHA-256 fingerprint: 64 hex digits, with or without \":\" between the pairs");
                FlushOutput();
                return 2;
            }
            first += 2;
        } else {
            break;
        }
    }
    if (argc <= first) {
        PrintUsage();
        return 2;
    }
    std::wstring name = argv[first];
    for (const CliCommand& command : kCommands) {
        if (name != command.name)
            continue;
        InitSessionLog();
        ConsoleLogEcho echo;
        int exitCode = command.run(CliArguments(argv + first + 1, argv + argc));
        FlushOutput();
        return exitCode;
    }
    PrintError(L"unknown command \"" + name + L"\"");
    PrintUsage();
    return 2;
}
