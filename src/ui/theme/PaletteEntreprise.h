#pragma once

#include <QStringList>

// The colours offered when a company picks its theme, in the order they are shown, as the "#RRGGBB" codes that the
// company theme stores.
inline const QStringList &paletteEntreprise()
{
    static const QStringList couleurs{ QStringLiteral("#0F2F7A"),
        QStringLiteral("#2563EB"),
        QStringLiteral("#0EA5E9"),
        QStringLiteral("#14B8A6"),
        QStringLiteral("#16A34A"),
        QStringLiteral("#65A30D"),
        QStringLiteral("#F59E0B"),
        QStringLiteral("#FE7D02"),
        QStringLiteral("#F97316"),
        QStringLiteral("#DC2626"),
        QStringLiteral("#DB2777"),
        QStringLiteral("#7C3AED"),
        QStringLiteral("#6366F1"),
        QStringLiteral("#334155"),
        QStringLiteral("#000000"),
        QStringLiteral("#FFFFFF") };
    return couleurs;
}
