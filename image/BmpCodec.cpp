#include "BmpCodec.h"
#include "ByteStream.h"
namespace korvane {
bool CBmpCodec::ReadFrom(CByteStream*) { SetLastError("BMP decoder not built yet"); return false; }
bool CBmpCodec::WriteTo(CByteStream*) { SetLastError("BMP encoder not built yet"); return false; }
}  // namespace korvane
