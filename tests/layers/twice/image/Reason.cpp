// strerror( in a comment is no call.
const char* Reason(int e) { return std::strerror(e); }
