#pragma once
// A row of one terminal's fences: the fence's name, its centre (longitude first) and radius,
// and the alarm icon; edit and delete lie under it.
#include "location/fence/FenceCellBase.h"

class QLabel;

class FenceEditCell : public FenceCellBase
{
    Q_OBJECT
public:
    static constexpr int kHeight = 84;

    explicit FenceEditCell(const QString& reuseIdentifier = QStringLiteral("FenceEditCell"));

    QLabel* addressLabel() const { return m_addressLabel; }
    QLabel* geographicLabel() const { return m_geographicLabel; }
    QLabel* scopeLabel() const { return m_scopeLabel; }

protected:
    void fill(const FenceModel& model) override;
    void layoutFront(int w, int h) override;

private:
    QLabel* m_addressLabel = nullptr;
    QLabel* m_geographicLabel = nullptr;
    QLabel* m_scopeLabel = nullptr;
};
