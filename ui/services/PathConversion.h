#pragma once
// Every path that crosses between Qt and the core goes through this pair, so a file name
// means the same file in every window.
//
// The core names files by their bytes; Qt reads a file name as UTF-8 and would turn each
// byte that is not UTF-8 into U+FFFD, after which the file could not be opened again by the
// name shown. Such bytes are carried as the lone surrogates U+DC80..U+DCFF, one per byte,
// which no UTF-8 text decodes to, and ToPath turns them back into the same bytes.
#include <QString>
#include <string>
#include <string_view>

namespace korvane {

// The bytes of `path` as the core opens it, with the platform's separators.
std::string ToPath(const QString& path);

// The core's path as Qt shows and hands it back; ToPath(FromPath(p)) == p for any bytes.
QString FromPath(std::string_view path);

}  // namespace korvane
