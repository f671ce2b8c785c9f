#pragma once
// korvane-cli unflc of a whole unit folder: one storyboard per FLC and the description that
// `unit --from` puts the unit together again from.
#include <string>

namespace korvane::cli {

// 0 on success, else the exit status, the reason already on stderr.
int UnflcFolder(const std::string& folder, const std::string& work);

}  // namespace korvane::cli
