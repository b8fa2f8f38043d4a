#pragma once
// Writing a new growth record: a text of at most 500 characters, up to five pictures, who may
// see it, and for a teacher the students it is for (a parent's record is about the own child).
// "发布" runs the write flow: checks, sensitive words, picture upload, one publish in flight.
#include "ui/FormScreen.h"
#include "ui/PictureStripView.h"

#include <QImage>
#include <QPointer>

#include "platform/Button.h"
#include "ui/DataButton.h"
#include "ui/PlaceholderTextView.h"

#include <QLabel>
#include <QScrollArea>

class WriteFlow;

class NewGrowthRecordScreen : public FormScreen, public PictureStripViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 500;

    explicit NewGrowthRecordScreen(QWidget* parent = nullptr);
    ~NewGrowthRecordScreen() override;

    // The form's text delegate keeps its name beside the accessor.
    using FormScreen::textView;
    PlaceholderTextView* textView() const { return m_textView; }
    QLabel* numberLabel() const { return m_numberLabel; }
    Button* byTeacher() const { return m_byTeacher; }
    PictureStripView* addImage() const { return m_addImage; }
    WriteFlow* flow() const { return m_flow; }
    int viewRange() const;
    DataButton* visibilityButton(int tag) const;

    // The pictures to send (tests put their own).
    void setImages(const QList<QImage>& images) { m_images = images; }
    void pressPublish();
    void changeButton(DataButton* button);
    void textViewDidChange(QTextEdit* textView) override;
    // The first units of text up to max UTF-16 units, never ending inside a surrogate pair.
    static QString cutToLength(const QString& text, int max);

    void navBarButtonItemAction(QObject* sender) override;
    void pictureStripHeightChanged(PictureStripView* view, qreal height,
                                   const QVariantList& imageArray,
                                   const QVariantList& imageNamesArray) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool isTeacher() const;
    void changeView(int stripHeight);
    QVariantMap publishContext(const QVariantList& pictures) const;

    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_content;
    QPointer<PlaceholderTextView> m_textView;
    QPointer<QLabel> m_numberLabel;
    QPointer<QWidget> m_pictureBlock;
    QPointer<PictureStripView> m_addImage;
    QPointer<Button> m_byTeacher;
    QPointer<QLabel> m_byTeacherLabel;
    QPointer<QWidget> m_visibility;
    QPointer<DataButton> m_singButton;
    QList<QImage> m_images;
    WriteFlow* m_flow = nullptr;
    int m_textBlockBottom = 0;
};
