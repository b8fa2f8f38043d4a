#pragma once
// A button carrying data (an identifier, a model, a picture name, a flag) that draws its
// picture as a square at the left and its title after it, piancha points further.
#include "platform/Button.h"

#include <QVariant>

class DataButton : public Button
{
    Q_OBJECT
public:
    // Made in code: dark grey title in the system font of 18 points, shrunk to fit one line;
    // piancha 5. fromInterfaceFile keeps the defaults of a laid-out file (piancha 0).
    explicit DataButton(QWidget* parent = nullptr, bool fromInterfaceFile = false);

    QString buttonID() const { return m_buttonID; }
    void setButtonID(const QString& id) { m_buttonID = id; }
    QVariant model() const { return m_model; }
    void setModel(const QVariant& model) { m_model = model; }
    QString img() const { return m_img; }
    void setImg(const QString& img) { m_img = img; }
    bool max() const { return m_max; }
    void setMax(bool max) { m_max = max; }
    float piancha() const { return m_piancha; }
    void setPiancha(float piancha);

protected:
    QRect imageRectForContentRect(const QRect& contentRect) const override;
    QRect titleRectForContentRect(const QRect& contentRect) const override;

private:
    QString m_buttonID;
    QVariant m_model;
    QString m_img;
    bool m_max = false;
    float m_piancha = 0;
};
