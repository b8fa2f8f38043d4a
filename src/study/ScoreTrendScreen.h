#pragma once
// The score trend chart: the local page achievement_chart.html, drawn with the chart text of a
// score history once the page has loaded.
#include "study/ExamChartWebScreen.h"

class ScoreTrendScreen : public ExamChartWebScreen
{
    Q_OBJECT
public:
    explicit ScoreTrendScreen(ExamWebPages::WebViewSource webViews, QWidget* parent = nullptr);

    QString charInfoStr() const { return m_charInfoStr; }
    void setCharInfoStr(const QString& text) { m_charInfoStr = text; }

    void webViewDidFinishLoad(WebView* view) override;

protected:
    void viewDidLoad() override;

private:
    QString m_charInfoStr;
};
