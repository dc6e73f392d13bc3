#pragma once

#include <QByteArray>
#include <QString>

struct TicketTexte;

// The receipt as a one-page PDF for an 80 mm roll: the lines of its text in one column, 5 mm margins, the page as
// long as its content, drawn with the bundled DejaVu Sans. The first line 12 pt bold, the others 9 pt, bold when
// they begin with "TOTAL". Never throws for an amount: one in a currency the formatter does not know is written as
// stored with its code, and logged. UI thread (needs the application's font database).
[[nodiscard]] QByteArray ticketPdf(const TicketTexte &ticket);

// A receipt line as printed: "—" becomes "-", "…" becomes "...", and every "*" goes.
[[nodiscard]] QString propre(QString ligne);
