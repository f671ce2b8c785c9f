/*
 * Builds a filter's pattern list by adding each format's extension twice, as named and in upper
 * case, separated by spaces in the caller's order.
 */
#include "ui/services/FileFilters.h"

#include <QStringList>

#include "image/FormatNames.h"

namespace korvane {

QString NamePatterns(std::initializer_list<ImageFormat> formats) {
    QStringList patterns;
    for (const ImageFormat format : formats) {
        const QString extension = QString::fromLatin1(FormatName(format));
        patterns << "*." + extension << "*." + extension.toUpper();
    }
    return patterns.join(' ');
}

}  // namespace korvane
