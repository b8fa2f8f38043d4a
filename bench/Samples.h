#pragma once
// Timings of one case taken in turns with another, so that both see the same machine: the
// median as the figure, and the spread (lowest to highest, and the middle half) to say how far
// one run may stray from it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class Samples
{
public:
    void add(double value) { m_values.push_back(value); }
    bool empty() const { return m_values.empty(); }

    double quantile(double q) const
    {
        if (m_values.empty()) {
            return 0;
        }
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const double at = q * double(sorted.size() - 1);
        const auto below = size_t(at);
        const size_t above = std::min(below + 1, sorted.size() - 1);
        return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
    }
    double median() const { return quantile(0.5); }

    // "median 12.3 (min 11.9, 25% 12.1, 75% 12.6, max 14.0, n 15)"
    std::string describe(const char* format = "%.1f") const
    {
        auto text = [format](double v) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, format, v);
            return std::string(buffer);
        };
        return "median " + text(median()) + " (min " + text(quantile(0)) + ", 25% " +
               text(quantile(0.25)) + ", 75% " + text(quantile(0.75)) + ", max " +
               text(quantile(1)) + ", n " + std::to_string(m_values.size()) + ")";
    }

private:
    std::vector<double> m_values;
};
