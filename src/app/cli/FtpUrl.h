#pragma once
#include <optional>
#include <string>
#include <string_view>

// A server named the way users know from other clients:
// ftp://user[:password]@host[:port]/path (plain), ftpes:// (explicit TLS),
// ftps:// (implicit TLS). User, password and path may be percent-encoded.
struct FtpUrl {
    std::wstring hostText;  // host or host:port
    std::wstring user;      // "anonymous" when the URL names none
    std::wstring password;
    std::wstring path;      // "" when the URL has no path
    bool secure = false;
    bool implicit = false;
};

bool LooksLikeUrl(std::wstring_view text);
// nullopt when the text is not such a URL; error says why.
std::optional<FtpUrl> ParseFtpUrl(std::wstring_view text, std::wstring& error);
