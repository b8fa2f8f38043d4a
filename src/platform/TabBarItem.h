/*
 * Holds the data of one tab; changed() carries no value, so a listener such as TabBarController
 * reads the item afresh each time.
 */
#pragma once
// What a screen shows as its tab: title, images and a badge text (a null text shows none).
#include <QObject>
#include <QPixmap>

class TabBarItem : public QObject
{
    Q_OBJECT
public:
    explicit TabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString& title)
    {
        m_title = title;
        emit changed();
    }
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image)
    {
        m_image = image;
        emit changed();
    }
    QPixmap selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QPixmap& image)
    {
        m_selectedImage = image;
        emit changed();
    }
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString& value)
    {
        // QString's == treats null and empty as equal, so the isNull test lets a change between
        // the two still emit. Setting the same text again emits nothing.
        if (m_badgeValue == value && m_badgeValue.isNull() == value.isNull()) {
            return;
        }
        m_badgeValue = value;
        emit changed();
    }

signals:
    void changed();

private:
    QString m_title;
    QPixmap m_image;
    QPixmap m_selectedImage;
    QString m_badgeValue;
};
