/*
 * Fixes the exact text of a sales receipt and the chat link that carries it. Each case starts from
 * the receipt built by _ticket() and changes only what it tests, such as payments, change given,
 * debt or cancellation. The link tests then compare the percent-encoded message with texte(), so a
 * change of wording or spacing in the receipt shows up in both groups.
 */
#include "domaine/TicketTexte.h"

#include <QUrl>

#include <gtest/gtest.h>

#include "Aides.h"

using namespace Qt::StringLiterals;

namespace
{

// The receipt of the usual example: Boutique, Centre, BTQ-000042, 2 bags of rice for 50 000 FC.
TicketTexte _ticket()
{
    TicketTexte t;
    t.entreprise = u"Boutique"_s;
    t.agence = u"Centre"_s;
    t.numero = u"BTQ-000042"_s;
    t.date = u"01/03/2025 10:30"_s;
    t.devise = u"CDF"_s;
    t.lignes = { LigneTicket{ u"Riz"_s, u"Sac"_s, u"2"_s, 50000 } };
    t.total = 50000;
    return t;
}

struct CasTicket {
    const char *nom;
    TicketTexte ticket;
    QString attendu;
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const CasTicket &c, std::ostream *os)
{
    *os << c.nom;
}

class Ticket : public ::testing::TestWithParam<CasTicket>
{
};

TEST_P(Ticket, TexteExact)
{
    EXPECT_EQ(GetParam().ticket.texte(), GetParam().attendu);
}

CasTicket _deuxDevises()
{
    TicketTexte t = _ticket();
    // Amounts are in the smallest unit of their own currency: 30000 prints as 30 000 FC, but 1000
    // in USD as 10,00 $. Several payments share one line, joined by " + ".
    t.paiements = { { 30000, u"CDF"_s }, { 1000, u"USD"_s } };
    return { "deux_devises",
        t,
        u"*Boutique*\nCentre — Ticket BTQ-000042\n01/03/2025 10:30\n\nRiz  Sac x2  50 000 FC\n\n"
        u"TOTAL 50 000 FC\nPayé 30 000 FC + 10,00 $\n\nMerci de votre visite !"_s };
}

CasTicket _especesAvecRendu()
{
    TicketTexte t = _ticket();
    t.paiements = { { 60000, u"CDF"_s } };
    // 60 000 paid for 50 000 leaves 10 000. The test sets the change itself, and it gets a line of
    // its own after the payment.
    t.rendu = 10000;
    return { "especes_avec_rendu",
        t,
        u"*Boutique*\nCentre — Ticket BTQ-000042\n01/03/2025 10:30\n\nRiz  Sac x2  50 000 FC\n\n"
        u"TOTAL 50 000 FC\nPayé 60 000 FC\nRendu 10 000 FC\n\nMerci de votre visite !"_s };
}

CasTicket _credit()
{
    TicketTexte t = _ticket();
    t.paiements = { { 20000, u"CDF"_s } };
    t.resteDu = 30000;
    return { "credit",
        t,
        u"*Boutique*\nCentre — Ticket BTQ-000042\n01/03/2025 10:30\n\nRiz  Sac x2  50 000 FC\n\n"
        u"TOTAL 50 000 FC\nPayé 20 000 FC\nReste dû 30 000 FC\n\nMerci de votre visite !"_s };
}

CasTicket _creditSansPaiement()
{
    TicketTexte t = _ticket();
    // With no payment the "Payé" line disappears altogether, leaving the debt straight after the
    // total.
    t.resteDu = 50000;
    return { "credit_sans_paiement",
        t,
        u"*Boutique*\nCentre — Ticket BTQ-000042\n01/03/2025 10:30\n\nRiz  Sac x2  50 000 FC\n\n"
        u"TOTAL 50 000 FC\nReste dû 50 000 FC\n\nMerci de votre visite !"_s };
}

CasTicket _annulee()
{
    TicketTexte t = _ticket();
    // Empty fields do not remove their surroundings: the company's bold marks remain as "**", and
    // the empty unit of the second line leaves three spaces before "x3".
    t.entreprise.clear();
    t.devise = u"USD"_s;
    // Trailing zeros go and the point becomes a comma, so "1.500" prints as "1,5".
    t.lignes = { LigneTicket{ u"Huile"_s, u"Litre"_s, u"1.500"_s, 450 }, LigneTicket{ u"?"_s, u""_s, u"3"_s, 1200 } };
    t.total = 1650;
    t.paiements = { { 1650, u"USD"_s } };
    t.annulee = true;
    return { "annulee",
        t,
        u"**\nCentre — Ticket BTQ-000042\n01/03/2025 10:30\n\nHuile  Litre x1,5  4,50 $\n?   x3  12,00 $\n\n"
        u"TOTAL 16,50 $\nPayé 16,50 $\n*VENTE ANNULÉE*\n\nMerci de votre visite !"_s };
}

INSTANTIATE_TEST_SUITE_P(Ventes,
    Ticket,
    ::testing::Values(_deuxDevises(), _especesAvecRendu(), _credit(), _creditSansPaiement(), _annulee()),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(TicketTexte, RefuseUneDeviseInconnue)
{
    TicketTexte t = _ticket();
    t.paiements = { { 5, u"EUR"_s } };
    // The currency is checked while the text is being built, not when the payment is assigned,
    // hence the call inside the lambda.
    EXPECT_EQ(messageErreur([&] { (void)t.texte(); }), u"Devise inconnue : EUR"_s);
}

TEST(LienWhatsApp, GardeLesChiffresDuTelephoneEtEncodeLeTexte)
{
    const TicketTexte t = _ticket();
    const QString base = u"https://chat.example/"_s;
    // Only ASCII digits of the phone are kept: in the last row the two Arabic-Indic digits are
    // dropped and 99 remains. A missing phone and an empty one give the same link, without a
    // number.
    const struct {
        std::optional<QString> telephone;
        QString debut;
    } cas[] = {
        { u"+12 (34) 56-78"_s,
            u"https://chat.example/12345678?text=*Boutique*%0ACentre%20%E2%80%94%20Ticket%20BTQ-000042%0A"_s },
        { std::nullopt, u"https://chat.example/?text=*Boutique*%0A"_s },
        { u""_s, u"https://chat.example/?text=*Boutique*%0A"_s },
        { u"téléphone : ٠١ 99"_s, u"https://chat.example/99?text=*"_s },
    };
    for (const auto &c : cas) {
        const QString lien = t.lienWhatsApp(c.telephone, base);
        EXPECT_TRUE(lien.startsWith(c.debut)) << lien.toStdString();
        // "?text=" is 6 characters long, so the rest is the message alone; decoding it must give
        // back the whole receipt.
        const QString message = lien.mid(lien.indexOf(u"?text="_s) + 6);
        EXPECT_EQ(QUrl::fromPercentEncoding(message.toLatin1()), t.texte());
        EXPECT_TRUE(lien.endsWith(u"%0A%0AMerci%20de%20votre%20visite%20!"_s));
    }
}

TEST(LienWhatsApp, EncodeChaqueOctetUtf8SaufLesCaracteresNonReserves)
{
    TicketTexte t = _ticket();
    // Left as they are, "&" would end the parameter, "#" would start the fragment and "+" could be
    // read as a space. Encoding works on UTF-8 bytes, so é becomes the two escapes %C3%A9. The
    // agency holds the punctuation that must pass unchanged.
    t.entreprise = u"A+B & Fils/é?#=%"_s;
    t.agence = u"-_.!~*'()"_s;
    t.paiements = { { 1000, u"USD"_s } };
    const QString lien = t.lienWhatsApp(std::nullopt, u"https://chat.example/"_s);
    EXPECT_TRUE(lien.startsWith(
        u"https://chat.example/?text=*A%2BB%20%26%20Fils%2F%C3%A9%3F%23%3D%25*%0A-_.!~*'()%20%E2%80%94%20Ticket"_s))
        << lien.toStdString();
    EXPECT_TRUE(lien.contains(u"%0APay%C3%A9%2010%2C00%20%24%0A"_s)) << lien.toStdString();
    // The thousands separator is an ordinary space, since it encodes to %20 and not to the bytes
    // of a no-break space.
    EXPECT_TRUE(lien.contains(u"50%20000%20FC"_s));
}

}
