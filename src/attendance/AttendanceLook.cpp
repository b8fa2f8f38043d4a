/*
 * Supplies the attendance screens' pictures, two-colour labels, and state names and colours.
 * picture() registers the compiled-in resources before its first lookup; the other functions keep
 * no state.
 */
#include "attendance/AttendanceLook.h"

#include "platform/ImageNamed.h"
#include "platform/ImageView.h"

#include <QLabel>
#include <mutex>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initAttendancePictures()
{
    Q_INIT_RESOURCE(AttendancePictures);
}

namespace AttendanceLook
{

QPixmap picture(const QString& name)
{
    static std::once_flag once;
    std::call_once(once, [] { initAttendancePictures(); });
    return imageNamed(name);
}

void setColouredFromFirstSpace(QLabel* label, const QString& text)
{
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return;
    }
    label->setTextFormat(Qt::RichText);
    // A rich-text label takes mouse presses for its links; this one has none, and a tap on it
    // belongs to the row or header it sits in.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The blank belongs to the coloured part: "A 3" gives a plain "A" and a coloured "&nbsp;3".
    // Escaping comes before the replacement, or the ampersand of &nbsp; would itself be escaped;
    // plain blanks in a row would collapse in rich text.
    label->setText(QStringLiteral("%1<span style=\"color:%2\">%3</span>")
                       .arg(text.left(space).toHtmlEscaped(), kCount.name(),
                            text.mid(space).toHtmlEscaped().replace(QLatin1Char(' '),
                                                                    QStringLiteral("&nbsp;"))));
}

QString stateName(int resultCode)
{
    switch (resultCode) {
    case 1:
        return QStringLiteral("迟到");
    case 2:
        return QStringLiteral("早退");
    case 3:
        return QStringLiteral("请假");
    case 4:
        return QStringLiteral("缺卡");
    // Codes outside 1 to 4 count as normal, here and in stateColor; a new code needs a case in
    // both.
    default:
        return QStringLiteral("正常");
    }
}

QColor stateColor(int resultCode)
{
    switch (resultCode) {
    case 1:
        return {218, 150, 83};
    case 2:
        return {240, 87, 87};
    case 3:
        return {47, 185, 204};
    case 4:
        return {102, 204, 58};
    default:
        return {86, 86, 86};
    }
}

} // namespace AttendanceLook
