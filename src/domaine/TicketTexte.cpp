/*
 * Lays out a sale's receipt as plain text and wraps that text in a chat link. The texte() without
 * argument hands Format::montant to the other overload, which builds the lines, and lienWhatsApp()
 * encodes what the first one returns. An amount Format::montant rejects therefore makes the link
 * fail too.
 */
#include "domaine/TicketTexte.h"

#include <QStringList>

#include "domaine/Format.h"

namespace
{

bool _nonReserve(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' || c == '(' || c == ')';
}

// Encodes every UTF-8 byte except the unreserved marks, so "+" and "&" reach the chat as typed.
QString _composantUri(const QString &texte)
{
    static constexpr char hexa[] = "0123456789ABCDEF";
    const QByteArray octets = texte.toUtf8();
    QByteArray resultat;
    // Reserves the worst case, where each byte takes three characters: "é" is the bytes C3 A9 and
    // becomes "%C3%A9".
    resultat.reserve(octets.size() * 3);
    for (const char c : octets) {
        if (_nonReserve(c)) {
            resultat += c;
        } else {
            const auto octet = static_cast<unsigned char>(c);
            resultat += '%';
            resultat += hexa[octet >> 4];
            resultat += hexa[octet & 0x0F];
        }
    }
    return QString::fromLatin1(resultat);
}

}

QString TicketTexte::texte() const
{
    return texte(&Format::montant);
}

QString TicketTexte::texte(const std::function<QString(std::int64_t, const QString &)> &montant) const
{
    QStringList l;
    l << u'*' + entreprise + u'*';
    l << agence + QStringLiteral(" — Ticket ") + numero;
    l << date;
    l << QString();
    for (const LigneTicket &ligne : lignes) {
        l << ligne.article + QStringLiteral("  ") + ligne.conditionnement + QStringLiteral(" x")
                + Format::quantite(ligne.quantite) + QStringLiteral("  ") + montant(ligne.montant, devise);
    }
    l << QString();
    l << QStringLiteral("TOTAL ") + montant(total, devise);
    // Payments may be in different currencies, so they are listed side by side with " + " and not
    // added up.
    if (!paiements.isEmpty()) {
        QStringList montants;
        for (const auto &[somme, devisePaiement] : paiements) {
            montants << montant(somme, devisePaiement);
        }
        l << QStringLiteral("Payé ") + montants.join(QStringLiteral(" + "));
    }
    if (rendu > 0) {
        l << QStringLiteral("Rendu ") + montant(rendu, devise);
    }
    if (resteDu > 0) {
        l << QStringLiteral("Reste dû ") + montant(resteDu, devise);
    }
    if (annulee) {
        l << QStringLiteral("*VENTE ANNULÉE*");
    }
    l << QString();
    l << QStringLiteral("Merci de votre visite !");
    return l.join(u'\n');
}

QString TicketTexte::lienWhatsApp(const std::optional<QString> &telephone, const QString &adresseBase) const
{
    // Keeps ASCII digits alone: "+12 34-5" gives "12345". Without a phone the digits stay empty
    // and "?text=" directly follows the base address.
    QString chiffres;
    if (telephone) {
        for (const QChar c : *telephone) {
            if (c >= u'0' && c <= u'9') {
                chiffres += c;
            }
        }
    }
    return adresseBase + chiffres + QStringLiteral("?text=") + _composantUri(texte());
}
