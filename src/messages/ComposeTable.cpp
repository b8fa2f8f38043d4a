/*
 * Feeds the compose form's table. Section 0 is just the header with the text fields, section 1 the
 * camera header over one picture row, section 2 three choice rows, and section 3 just the SMS
 * header. Views are filled from the draft members of the screen, and their callbacks write edits
 * back into those members, so the next build shows them. A change in the picture strip arrives in
 * pictureStripHeightChanged, which stores pictures, names and row height before it reloads that
 * row. registerCells has to run before cellForRow dequeues the two kinds it registers.
 */
#include "messages/ComposeTable.h"

#include "messages/ComposeHeaderView.h"
#include "messages/ComposeScreen.h"
#include "platform/AppWindow.h"
#include "platform/ImageNamed.h"
#include "platform/TableView.h"
#include "ui/CheckPicture.h"
#include "ui/DataButton.h"
#include "ui/DateTimeRowCell.h"
#include "ui/PlaceholderTextView.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPointer>

namespace
{

const QString kChoiceCell = QStringLiteral("DailyAttendanceHome");
const QString kImageCell = QStringLiteral("image_cell");

} // namespace

// The screen is kept as a plain pointer and used unchecked outside the callbacks, so it must
// outlive the table's calls into this object.
ComposeTable::ComposeTable(ComposeScreen* screen) : m_screen(screen) {}

void ComposeTable::registerCells(TableView* tableView)
{
    // Font and accessory are the same for each choice row, so they are set once when a cell is
    // made; cellForRow sets just what differs by row.
    tableView->registerCell(kChoiceCell, [] {
        auto* cell = new TableViewCell(kChoiceCell);
        QFont font = cell->textLabel()->font();
        font.setPixelSize(16);
        cell->textLabel()->setFont(font);
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        return cell;
    });
    tableView->registerCell(kImageCell, [] {
        auto* cell = new TableViewCell(kImageCell);
        // A tap on the picture row does nothing in didSelectRow, so the row shows no highlight
        // either.
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
}

int ComposeTable::numberOfSections(TableView*)
{
    return 4;
}

int ComposeTable::numberOfRows(TableView*, int section)
{
    return section == 1 ? 1 : (section == 2 ? 3 : 0);
}

int ComposeTable::heightForRow(TableView*, const IndexPath& indexPath)
{
    // m_signH is above 0, but a value such as 0.4 would round to 0; qMax then still leaves a row
    // of 1 pixel.
    return indexPath.section == 1 ? qMax(1, qRound(m_signH)) : 44;
}

int ComposeTable::heightForHeader(TableView*, int section)
{
    // Indexed by section. The clamp keeps the read inside the array: section 7 would give 170 and
    // section -1 would give 210.
    static const int heights[] = {210, 50, 0, 170};
    return heights[qBound(0, section, 3)];
}

QWidget* ComposeTable::viewForHeader(TableView*, int section)
{
    if (section == 0) {
        return makeHeaderView();
    }
    // Matches the height of 0 that heightForHeader gives this section.
    if (section == 2) {
        return nullptr;
    }
    if (section == 3) {
        return makeSmsHeader();
    }
    auto* header = new QWidget();
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Theme::kBackground);
    header->setPalette(pal);
    auto* camera = new Button(header);
    camera->setObjectName(QStringLiteral("cameraButton"));
    camera->setGeometry(10, 10, 70, 30);
    QPixmap picture = imageNamed(QStringLiteral("camera"));
    // Without the picture the button gets a text title, so it is never blank.
    if (picture.isNull()) {
        camera->setTitle(QStringLiteral("＋图片"));
    } else {
        camera->setImage(picture);
    }
    // The strip is looked up at the click and not captured, because cellForRow may create it after
    // this header. Until it exists, or once the screen is gone, a click does nothing.
    QPointer<ComposeScreen> self(m_screen);
    QObject::connect(camera, &QAbstractButton::clicked, header, [self] {
        if (self && self->m_addimage) {
            self->m_addimage->openImagePickerOrCamera();
        }
    });
    return header;
}

// The header is rebuilt at every reload from the texts the screen keeps, so what the teacher
// typed survives reloads.
QWidget* ComposeTable::makeHeaderView()
{
    auto* header = new ComposeHeaderView();
    header->setObjectName(QStringLiteral("PulishHeaderView"));
    header->resize(AppWindow::kPhoneWidth, ComposeHeaderView::kHeight);
    header->setType(m_screen->m_controllerType);
    header->setTitle(m_screen->m_saveInputTitle);
    header->setContext(m_screen->m_saveInputContext);
    QPointer<ComposeScreen> self(m_screen);
    // Kind 0 is the title, any other kind the content. Each reported text goes straight into the
    // draft that setTitle and setContext read at the next build.
    header->returnInputString([self](int kind, const QString& text) {
        if (!self) {
            return;
        }
        if (kind == 0) {
            self->m_saveInputTitle = text;
        } else {
            self->m_saveInputContext = text;
        }
    });
    // Each build makes new text fields, so the screen must be attached to them again and
    // m_headerView moved to the new header.
    m_screen->setDelegateOfTextField(header->titleTextField());
    m_screen->setDelegateOfTextView(header->contextTextView());
    m_screen->m_headerView = header;
    return header;
}

QWidget* ComposeTable::makeSmsHeader()
{
    auto* header = new QWidget();
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Theme::kBackground);
    header->setPalette(pal);
    auto* button = new DataButton(header);
    button->setObjectName(QStringLiteral("smsCheckButton"));
    button->setGeometry(15, 40, 160, 20);
    button->setTitle(QStringLiteral("同步发送短信"));
    QFont font = button->font();
    font.setPixelSize(17);
    button->setFont(font);
    button->setTitleColor(QColor(86, 86, 86));
    // One picture for the normal state and one for Selected, so setSelected alone switches the
    // box.
    button->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false));
    button->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true),
                     Button::ControlState::Selected);
    button->setSelected(m_screen->m_saveNeedPushMessage);
    QPointer<ComposeScreen> self(m_screen);
    // The draft flag is flipped first and the button then copies it, so the two stay in step. The
    // button can be captured as a plain pointer because the connection ends when it is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, header, [self, button] {
        if (self) {
            self->m_saveNeedPushMessage = !self->m_saveNeedPushMessage;
            button->setSelected(self->m_saveNeedPushMessage);
        }
    });
    m_screen->m_checkButton = button;
    auto* note = new QLabel(QStringLiteral("(短信将无法接收图片)"), header);
    // QRect::right() is x + width - 1, here 15 + 160 - 1 = 174, so the note starts at x = 194.
    note->setGeometry(button->geometry().right() + 20, 30, 200, 40);
    QFont noteFont = note->font();
    noteFont.setPixelSize(14);
    note->setFont(noteFont);
    QPalette notePal = note->palette();
    notePal.setColor(QPalette::WindowText, Theme::kTextTertiary);
    note->setPalette(notePal);
    return header;
}

TableViewCell* ComposeTable::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        TableViewCell* cell = tableView->dequeueReusableCell(kImageCell);
        // A reference to the screen's own pointer, so a strip made here is stored there and found
        // again at the next reload.
        QPointer<PictureStripView>& strip = m_screen->m_addimage;
        // One strip is kept across reloads. If the table hands out a different cell, the strip
        // moves into it; if the strip was destroyed along with an old cell, the QPointer is null
        // and a new one is made.
        if (!strip) {
            strip = new PictureStripView(cell->contentView());
            strip->setObjectName(QStringLiteral("addimage"));
            strip->setGeometry(10, 0, AppWindow::kPhoneWidth - 20, 100);
            strip->setDelegate(this);
        } else if (strip->parentWidget() != cell->contentView()) {
            strip->setParent(cell->contentView());
        }
        QPointer<ComposeScreen> self(m_screen);
        // This resizes just the strip itself. The height of the row around it comes from m_signH,
        // which pictureStripHeightChanged sets.
        strip->setBlockHeight([self](qreal height, const QVariantList&, const QVariantList&) {
            if (!self || !self->m_addimage) {
                return;
            }
            const QPoint origin = self->m_addimage->pos();
            self->m_addimage->setGeometry(origin.x(), origin.y(), AppWindow::kPhoneWidth - 20,
                                          qRound(height));
        });
        // Qt hides a widget when its parent changes, and a child added to a visible parent starts
        // hidden, so the strip must be shown after either branch.
        strip->show();
        return cell;
    }
    // The last choice row has a cell class of its own; value() gives an empty text where the
    // screen has no entry yet.
    if (indexPath.row == 2) {
        auto* cell = DateTimeRowCell::chooseDateTimeCellWithTableView(tableView);
        cell->setShowLabelText(m_screen->m_filterArrays.value(2));
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCell(kChoiceCell);
    cell->textLabel()->setText(m_screen->m_filterArrays.value(indexPath.row));
    cell->setObjectName(QStringLiteral("choiceRow%1").arg(indexPath.row));
    return cell;
}

// The strip passes its whole current state, not a difference: both draft lists are cleared and
// refilled, so a picture removed from the strip leaves the draft too.
void ComposeTable::pictureStripHeightChanged(PictureStripView*, qreal height,
                                             const QVariantList& imageArray,
                                             const QVariantList& imageNamesArray)
{
    m_screen->m_saveChooseImages.clear();
    for (const QVariant& entry : imageArray) {
        // Entries that are not an image, or are a null one, stay out of the draft.
        if (entry.canConvert<QImage>() && !entry.value<QImage>().isNull()) {
            m_screen->m_saveChooseImages.append(entry.value<QImage>());
        }
    }
    // A height of 0 or less gives the empty row's 100, while 210 is kept as 210. This must come
    // before reloadRows, since heightForRow reads it.
    m_signH = height > 0 ? height : kEmptyPictureRow;
    m_screen->m_filaNameImages.clear();
    for (const QVariant& name : imageNamesArray) {
        m_screen->m_filaNameImages.append(name.toString());
    }
    if (m_screen->m_tableView) {
        // Reloads just the picture row; a full reload would also rebuild the header with the text
        // fields.
        m_screen->m_tableView->reloadRows({{1, 0}});
    }
}

void ComposeTable::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (indexPath.section != 2) {
        return;
    }
    if (indexPath.row == 0) {
        m_screen->changeClass();
    } else if (indexPath.row == 1) {
        // Row 1 has two meanings: type 1 screens choose a subject there, the other types call
        // ActivityJumpObject.
        if (m_screen->m_controllerType == 1) {
            m_screen->changeSubject();
        } else {
            m_screen->ActivityJumpObject();
        }
    } else {
        m_screen->selfSetUpDatePickView();
    }
}
