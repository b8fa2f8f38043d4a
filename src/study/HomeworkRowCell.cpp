/*
 * Shows one homework in a list row that is reused for others. The reuse identifier settles at
 * construction whether the row has a picture strip and a review state, setModel fills the labels,
 * and layoutFront places them by the width of the text they hold. A teacher's class names come
 * later through a callback, which compares the homework it asked for with m_model before it
 * writes. Reuse clears the model and the press block, so both must be set again.
 */
#include "study/HomeworkRowCell.h"

#include "messages/ComposeClassChooserScreen.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "study/HomeworkPictureStripView.h"
#include "ui/ElidedLabel.h"
#include "ui/Theme.h"

#include <QLabel>

#include <algorithm>

namespace
{
constexpr int kMargin = 15;
const QColor kApproved(47, 186, 204);
const QColor kOrange(255, 149, 0);

void setColor(QLabel* label, const QColor& color)
{
    // This replaces the label's whole style sheet, so any other rule put there would be lost.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

QFont sized(QFont font, int px)
{
    font.setPixelSize(px);
    return font;
}

// How high one line of a label's text is laid out, in the fallback font of Chinese text too.
int lineHeight(const QLabel* label)
{
    const QRect line = label->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft,
                                                         QStringLiteral("汉Ag"));
    // At least 1, because layoutFront divides by this height.
    return std::max(1, line.height());
}

// How wide a label's text is drawn.
int textWidth(const QLabel* label)
{
    return label->text().isEmpty() ? 0 : label->fontMetrics().horizontalAdvance(label->text());
}
} // namespace

// A teacher's row with pictures gets "Homework_Main_Cell_Image_Teacher". "_Teacher" must stay
// last, since the constructor and layoutFront test for it at the end.
QString HomeworkRowCell::identifierFor(bool teacher, bool hasImage)
{
    QString id = QStringLiteral("Homework_Main_Cell");
    if (hasImage) {
        id += QStringLiteral("_Image");
    }
    if (teacher) {
        id += QStringLiteral("_Teacher");
    }
    return id;
}

HomeworkRowCell::HomeworkRowCell(const QString& reuseIdentifier)
    : SwipeActionCell(reuseIdentifier, ActionSpan::AboveLine)
{
    m_subjectLabel = new ElidedLabel(front());
    m_subjectLabel->setObjectName(QStringLiteral("subjectLabel"));
    m_subjectLabel->setFont(sized(m_subjectLabel->font(), Theme::kFontTitle));
    m_classNameLabel = new ElidedLabel(front());
    m_classNameLabel->setObjectName(QStringLiteral("classNameLabel"));
    m_classNameLabel->setFont(sized(m_classNameLabel->font(), Theme::kFontDetail));
    setColor(m_classNameLabel, Theme::kTextSecondary);
    m_timeLabel = new QLabel(front());
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(sized(m_timeLabel->font(), Theme::kFontDetail));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_titleLabel = new QLabel(front());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_titleLabel->setFont(sized(m_titleLabel->font(), Theme::kFontBody));
    setColor(m_titleLabel, Theme::kTextPrimary);
    m_stateLabel = new QLabel(front());
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setFont(sized(m_stateLabel->font(), Theme::kFontDetail));
    m_stateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_noReadButton = new QWidget(front());
    m_noReadButton->setObjectName(QStringLiteral("noReadButton"));
    m_noReadButton->setFixedSize(8, 8);
    m_noReadButton->setStyleSheet(
        QStringLiteral("background: rgb(234,101,66); border-radius: 4px;"));
    m_noReadButton->hide();
    // Made last, so layoutFront can take its presence as the sign that the labels exist too.
    m_imageView = new HomeworkPictureStripView(front());
    m_imageView->setVisible(reuseIdentifier.contains(QLatin1String("_Image")));

    const bool teacher = reuseIdentifier.endsWith(QLatin1String("_Teacher"));
    m_stateLabel->setVisible(teacher);
}

QString HomeworkRowCell::shortTime(const QString& planTime)
{
    QString text = planTime;
    // From "yyyy-MM-ddTHH:mm:ss", skipping the five characters "yyyy-" and keeping eleven leaves
    // "MM-dd HH:mm".
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    // A short or missing time shows what there is rather than reading past its end.
    return text.mid(5, 11);
}

void HomeworkRowCell::setModel(const std::shared_ptr<HomeworkRowModel>& model)
{
    m_model = model;
    if (!model) {
        return;
    }
    m_classNameLabel->setText(model->study_names);
    m_timeLabel->setText(shortTime(model->plan_time));
    m_titleLabel->setText(model->context);
    m_imageView->setImageUrls(model->mes_pic);
    m_imageView->setImageUrls_suolue(model->mes_pic_thumbnail);
    // m_block is read at the press, so pressOther may be called before or after setModel, and a
    // cleared block does nothing.
    m_imageView->pressOther([this] {
        if (m_block) {
            m_block();
        }
    });
    m_stateLabel->setText(model->status_name == QStringLiteral("待审核")
                              ? QStringLiteral("正在审核")
                              : model->status_name);
    // The colour follows the model's status, not the reworded label; whatever is not approved is
    // orange.
    setColor(m_stateLabel, model->status_name == QStringLiteral("审核通过") ? kApproved : kOrange);

    // Without an identity the row is filled as a parent's.
    const auto identity = BaseUser::shareInstance().userIdentity();
    const bool teacher = identity && identity->user_type().toInt() == 0;
    if (!teacher) {
        m_subjectLabel->setText(model->study_names == QLatin1String(" ") ? QStringLiteral("无科目")
                                                                         : model->study_names);
        const bool unread = model->status == QLatin1String("0");
        m_noReadButton->setVisible(unread);
        setColor(m_timeLabel, unread ? QColor(Qt::black) : QColor(Qt::gray));
        setColor(m_subjectLabel, unread ? QColor(Qt::black) : QColor(35, 38, 40));
        return;
    }
    m_noReadButton->hide();
    setColor(m_timeLabel, Theme::kTextTertiary);
    setColor(m_subjectLabel, Theme::kTextPrimary);
    m_subjectLabel->setText(QStringLiteral("查询中..."));
    QPointer<HomeworkRowCell> self(this);
    // Held weakly, so a slow answer does not keep a dropped homework alive.
    const std::weak_ptr<HomeworkRowModel> asked = model;
    ComposeClassChooserScreen::returnClassNamesWithClassIDs(
        this, model->classIDs, [self, asked](const QString& names) {
            // A reused cell may show another homework by now: its label is not ours to set.
            if (!self || asked.expired() || self->m_model != asked.lock()) {
                return;
            }
            // "选择班级" in place of names counts as a failed lookup.
            self->m_subjectLabel->setText(
                names == QStringLiteral("选择班级") ? QStringLiteral("查询失败") : names);
        });
}

void HomeworkRowCell::prepareForReuse()
{
    SwipeActionCell::prepareForReuse();
    // With no model, a class-name answer still on its way no longer matches and is dropped. The
    // labels keep their old text until the next setModel.
    m_model.reset();
    m_block = {};
}

void HomeworkRowCell::layoutFront(int w, int h)
{
    if (!m_imageView) {
        return; // the base lays out while the cell is still being made
    }
    const bool teacher = reuseIdentifier().endsWith(QLatin1String("_Teacher"));
    // isHidden tells only whether the strip itself was hidden; isVisible would also be false while
    // the list is not yet on screen.
    const bool image = !m_imageView->isHidden();
    // A parent's names start at 29, clear of the unread dot, which covers 15 to 23.
    const int left = kMargin + (teacher ? 0 : 14);
    // The text reads in whole lines between the names and the pictures, never as a sliver: a
    // row too short for one line beside its pictures (a parent's) moves its name lines up to
    // make room for it.
    const int line = lineHeight(m_titleLabel);
    const int stripHeight = image ? HomeworkPictureStripView::neededHeight() : 0;
    const int textBottom = h - stripHeight - (image ? 4 : 6);
    // 54 is where the text starts without a lift (8 + 46). With a line of 20 and textBottom 66
    // there is room for 12, so the lift is 8, top becomes 0 and the text gets exactly 46 to 66.
    // More than 8 would push the names above the row.
    const int lift = std::clamp(line - (textBottom - 54), 0, 8);
    const int top = 8 - lift;
    m_noReadButton->move(kMargin, top + 8);
    // The time and the state keep their whole width at the right, also on a row narrowed by its
    // open buttons; the class and subject names beside them end in "…" where they must.
    const int timeWidth = std::max(100, m_timeLabel->sizeHint().width());
    m_timeLabel->setGeometry(w - kMargin - timeWidth, top, timeWidth, 24);
    // The width gives way to the time's drawn text, not its box of at least 100, so a long name
    // may use the box's empty left part.
    m_subjectLabel->setGeometry(left, top,
                                std::max(0, w - kMargin - left - textWidth(m_timeLabel) - 8), 24);
    const int stateWidth = std::max(90, m_stateLabel->sizeHint().width());
    m_stateLabel->setGeometry(w - kMargin - stateWidth, top + 24, stateWidth, 20);
    // A hidden state label takes no room, so a parent's line runs to the right margin.
    const int stateText = m_stateLabel->isHidden() ? 0 : textWidth(m_stateLabel) + 8;
    m_classNameLabel->setGeometry(left, top + 24, std::max(0, w - kMargin - left - stateText), 20);
    const int textTop = top + 46;
    // Rounded down to whole lines: 46 of room with a line of 20 gives 2 lines, 40 high, and 6 stay
    // empty. One line is kept even when there is no room.
    const int lines = std::max(1, (textBottom - textTop) / line);
    m_titleLabel->setGeometry(kMargin, textTop, w - 2 * kMargin, lines * line);
    m_imageView->setGeometry(kMargin, textBottom, w - 2 * kMargin, stripHeight);
    if (image) {
        // Handed over again after setGeometry, so the strip takes its thumbnails at the size just
        // set.
        m_imageView->setImageUrls_suolue(m_imageView->imageUrls_suolue());
    }
}
