#pragma once
// One unread like or comment: who did it and when, what happened, and the record it concerns
// (its first picture in the picture cell, its text).
#include "growth/record/GrowthUnreadModel.h"
#include "platform/TableViewCell.h"

#include <QPointer>

#include "platform/ImageView.h"

#include <QLabel>

class GrowthUnreadCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kImageIdentifier = "noReadView_Cell_Image";
    static constexpr const char* kLabelIdentifier = "noReadView_Cell_label";

    explicit GrowthUnreadCell(const QString& identifier);

    static QString identifierFor(const GrowthUnreadModel& entry);
    void setModel(const GrowthUnreadModel& entry);

    ImageView* contextImage() const { return m_contextImage; }

private:
    QPointer<ImageView> m_head;
    QPointer<ImageView> m_contextImage;
    QPointer<QLabel> m_type;
    QPointer<QLabel> m_time;
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_context;
    QString m_img;
};
