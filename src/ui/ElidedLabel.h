#pragma once
// A one-line label for a text that may not fit: what does not fit ends in "…" rather than being
// cut at the edge. The text is shown as plain text, as it comes from the service.
#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as drawn at the label's present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
