#pragma once
// Writing a new growth record: a text of at most 500 characters, up to five pictures, who may
// see it, and for a teacher the students it is for (a parent's record is about the own child).
// "发布" runs the write flow: checks, sensitive words, picture upload, one publish in flight.
#include "ui/GGViewController.h"
#include "ui/GGView_AddImage.h"

#include <QImage>
#include <QPointer>

#include "platform/Button.h"
#include "ui/GGButton.h"
#include "ui/JDTextView.h"

#include <QLabel>
#include <QScrollArea>

class WriteFlow;

class IssuedProcessVC : public GGViewController, public GGView_AddImageDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 500;

    explicit IssuedProcessVC(QWidget* parent = nullptr);
    ~IssuedProcessVC() override;

    // The form's text delegate keeps its name beside the accessor.
    using GGViewController::textView;
    JDTextView* textView() const { return m_textView; }
    QLabel* numberLabel() const { return m_numberLabel; }
    Button* byTeacher() const { return m_byTeacher; }
    GGView_AddImage* addImage() const { return m_addImage; }
    WriteFlow* flow() const { return m_flow; }
    int viewRange() const;
    GGButton* visibilityButton(int tag) const;

    // The pictures to send (tests put their own).
    void setImages(const QList<QImage>& images) { m_images = images; }
    void pressPublish();
    void changeButton(GGButton* button);
    void textViewDidChange(QTextEdit* textView) override;
    // The first units of text up to max UTF-16 units, never ending inside a surrogate pair.
    static QString cutToLength(const QString& text, int max);

    void navBarButtonItemAction(QObject* sender) override;
    void GGView_AddImageHeight(GGView_AddImage* view, qreal height, const QVariantList& imageArray,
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
    QPointer<JDTextView> m_textView;
    QPointer<QLabel> m_numberLabel;
    QPointer<QWidget> m_pictureBlock;
    QPointer<GGView_AddImage> m_addImage;
    QPointer<Button> m_byTeacher;
    QPointer<QLabel> m_byTeacherLabel;
    QPointer<QWidget> m_visibility;
    QPointer<GGButton> m_singButton;
    QList<QImage> m_images;
    WriteFlow* m_flow = nullptr;
    int m_textBlockBottom = 0;
};
