#pragma once
// A class as people read it: its grade's name, then its own. Some schools name their classes
// with the grade already ("一年级(1)班"); such a name is shown as it is, so that the grade does
// not show twice.
#include <QString>

namespace ClassLabel
{
inline QString of(const QString& gradeName, const QString& className,
                  const QString& separator = QString())
{
    if (!gradeName.isEmpty() && className.startsWith(gradeName)) {
        return className;
    }
    return gradeName + separator + className;
}
} // namespace ClassLabel
