/*
 * Keeps a running total of pixels charged against a fixed maximum.
 */
#include "tour/compare/pixel_budget.h"

bool CPixelBudget::Charge(unsigned long long cPixels)
{
    // Spent stays within the maximum, so this subtraction cannot wrap; a sum could.
    if (cPixels > m_cPixelsMax - m_cPixelsSpent)
        return false;
    m_cPixelsSpent += cPixels;
    return true;
}
