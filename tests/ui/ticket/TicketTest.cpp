/*
 * Checks a sale's receipt from the database to its three outputs: the text, the chat link and the
 * shared PDF. ticketDeVente gathers a sale into a receipt and an optional phone number, while
 * envoyerWhatsApp and partagerTicket end in fakes that record what was opened or shared. Text and
 * links are compared byte for byte with reference files for three sales; the other cases cover
 * single fields, missing data, errors, link escaping and file names. The calls are asynchronous,
 * and attendre waits for them and lets their exceptions through.
 */
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include "EnvironnementTicket.h"
#include "config.h"
#include "donnees/base/ErreurBase.h"
#include "ui/ticket/LivraisonsTicket.h"
#include "ui/ticket/TicketDeVente.h"

namespace
{

// Expected bytes live in golden/; ZENDARO_ECRIRE_GOLDEN=1 writes them from the current output instead.
void comparerAuGolden(const QString &nom, const QByteArray &obtenu)
{
    const QString chemin = QStringLiteral(ZENDARO_SOURCE_DIR "/tests/ui/ticket/golden/") + nom;
    QFile fichier(chemin);
    // Only the value 1 rewrites the files. Such a run compares nothing, so another run without the
    // variable is needed to check the result.
    if (qEnvironmentVariableIntValue("ZENDARO_ECRIRE_GOLDEN") == 1) {
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(obtenu);
        return;
    }
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << chemin.toStdString();
    EXPECT_EQ(fichier.readAll(), obtenu) << nom.toStdString();
}

// golden is the base name of two reference files, .txt and .lien, and also the test name, so it
// must keep to letters, digits and underscores.
struct CasVente {
    const char *venteId;
    const char *golden;
    const char *fichierPdf;
};

class TicketDeVenteGolden : public EnvironnementTicket, public ::testing::WithParamInterface<CasVente>
{
};

TEST_P(TicketDeVenteGolden, DonneLeTexteDuTicketOctetPourOctet)
{
    const auto [ticket, telephone] =
        attendre(ticketDeVente(base, session->entreprise(), QString::fromLatin1(GetParam().venteId)));
    comparerAuGolden(QString::fromLatin1(GetParam().golden) + u".txt", ticket.texte().toUtf8());
}

TEST_P(TicketDeVenteGolden, OuvreLeLienDuTicketVersLeTelephoneDuClient)
{
    attendre(envoyerWhatsApp(fournisseurs.get(), QString::fromLatin1(GetParam().venteId)));
    // Asserted before constFirst, which needs a non-empty list. v2 and v3 yield no phone number,
    // and a link must open for them too.
    ASSERT_EQ(ouvreurFactice->ouvertes().size(), 1);
    const QUrl lien = ouvreurFactice->ouvertes().constFirst();
    EXPECT_TRUE(lien.isValid());
    comparerAuGolden(QString::fromLatin1(GetParam().golden) + u".lien", lien.toEncoded());
}

TEST_P(TicketDeVenteGolden, PartageLePdfSousLeNumeroDeLaVente)
{
    attendre(partagerTicket(fournisseurs.get(), QString::fromLatin1(GetParam().venteId)));
    ASSERT_EQ(partageFactice->appels().size(), 1);
    const auto appel = partageFactice->appels().constFirst();
    EXPECT_EQ(appel.chemin, QDir(m_partages.path()).filePath(QString::fromUtf8(GetParam().fichierPdf)));
    EXPECT_EQ(appel.mime, QStringLiteral("application/pdf"));
    // The shared file must still exist once the call has returned, since it is opened here from
    // the recorded path.
    QFile pdf(appel.chemin);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    EXPECT_EQ(QDir(m_partages.path()).entryList(QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ventes,
    TicketDeVenteGolden,
    ::testing::Values(CasVente{ "v1", "comptant", "BTQ-000042.pdf" },
        CasVente{ "v2", "credit", "BTQ-000043.pdf" },
        CasVente{ "v3", "annulee", "BTQ_2025_044.pdf" }),
    [](const auto &info) { return std::string(info.param.golden); });

// Plain fixture: these cases pick their sales by id and run once, not once per CasVente.
class TicketDeVente_ : public EnvironnementTicket
{
};

TEST_F(TicketDeVente_, RemplitChaqueChampDepuisLaBase)
{
    const auto [ticket, telephone] = attendre(ticketDeVente(base, session->entreprise(), QStringLiteral("v1")));
    EXPECT_EQ(ticket.entreprise, QStringLiteral("Boutique Amani"));
    // The "agences" value wins over the agencies table.
    EXPECT_EQ(ticket.agence, QStringLiteral("Centre"));
    EXPECT_EQ(ticket.numero, QStringLiteral("BTQ-000042"));
    EXPECT_EQ(ticket.date, QStringLiteral("01/03/2025 10:30"));
    EXPECT_EQ(ticket.devise, QStringLiteral("CDF"));
    // Quantities stay text, decimals included, while amounts are integers: 50000 + 7500 gives the
    // total of 57500.
    const QList<LigneTicket> lignes{ { QStringLiteral("Riz"), QStringLiteral("Sac 25 kg"), QStringLiteral("2"), 50000 },
        { QStringLiteral("Savon + éponge & co"), QStringLiteral("Pièce"), QStringLiteral("1.500"), 7500 } };
    EXPECT_EQ(ticket.lignes, lignes);
    EXPECT_EQ(ticket.total, 57500);
    // Each payment keeps the currency it was made in.
    const QList<std::pair<std::int64_t, QString>> paiements{ { 30000, QStringLiteral("CDF") },
        { 1500, QStringLiteral("USD") } };
    EXPECT_EQ(ticket.paiements, paiements);
    EXPECT_EQ(ticket.rendu, 14500);
    EXPECT_EQ(ticket.resteDu, 0);
    EXPECT_FALSE(ticket.annulee);
    // The number comes back with its punctuation; the link tests below expect it reduced to
    // 243812345678.
    EXPECT_EQ(telephone, std::optional<QString>(QStringLiteral("+243 (81) 234-56 78")));
}

TEST_F(TicketDeVente_, NommeCeQueLaBaseNeConnaitPlus)
{
    const auto [credit, sansTelephone] = attendre(ticketDeVente(base, session->entreprise(), QStringLiteral("v2")));
    EXPECT_EQ(credit.agence, QStringLiteral("Marché Kenya")); // only in the agencies table
    // Asserted first because lignes[1] is read next. That line's article prints as "?" with an
    // empty packaging instead of making the receipt fail.
    ASSERT_EQ(credit.lignes.size(), 2);
    EXPECT_EQ(credit.lignes[1].article, QStringLiteral("?"));
    EXPECT_EQ(credit.lignes[1].conditionnement, QStringLiteral(""));
    EXPECT_EQ(sansTelephone, std::nullopt);

    const auto [annulee, clientEfface] = attendre(ticketDeVente(base, session->entreprise(), QStringLiteral("v3")));
    EXPECT_EQ(annulee.agence, QStringLiteral("")); // in neither
    EXPECT_TRUE(annulee.annulee);
    EXPECT_EQ(clientEfface, std::nullopt);
}

TEST_F(TicketDeVente_, SansNomDEntrepriseLaPremiereLigneEstVide)
{
    // A missing name and a null one must act alike: the bold marks of the heading stay with
    // nothing between them, so the first line is "**".
    for (const auto &entreprise : { nlohmann::ordered_json::object(), nlohmann::ordered_json{ { "nom", nullptr } } }) {
        const auto [ticket, telephone] = attendre(ticketDeVente(base, entreprise, QStringLiteral("v1")));
        EXPECT_TRUE(ticket.texte().startsWith(u"**\nCentre — Ticket BTQ-000042\n")) << entreprise.dump();
    }
}

TEST_F(TicketDeVente_, EchoueSurUneVenteAbsenteSansRienLivrer)
{
    EXPECT_THROW(attendre(ticketDeVente(base, session->entreprise(), QStringLiteral("inconnue"))), ErreurBase);
    EXPECT_THROW(attendre(partagerTicket(fournisseurs.get(), QStringLiteral("inconnue"))), ErreurBase);
    EXPECT_THROW(attendre(envoyerWhatsApp(fournisseurs.get(), QStringLiteral("inconnue"))), ErreurBase);
    // The failure has to come before anything is handed over, so both fakes must still be empty.
    EXPECT_TRUE(partageFactice->appels().isEmpty());
    EXPECT_TRUE(ouvreurFactice->ouvertes().isEmpty());
}

TEST_F(TicketDeVente_, UnPartageRefuseParvientALAppelant)
{
    // Arms the fake to fail its next share; the exception has to cross partagerTicket instead of
    // being swallowed there.
    partageFactice->echouerAuProchain(true);
    EXPECT_THROW(attendre(partagerTicket(fournisseurs.get(), QStringLiteral("v1"))), std::runtime_error);
}

TEST_F(TicketDeVente_, LeLienGardeLePlusEtLEsperluetteDuTicketEchappes)
{
    attendre(envoyerWhatsApp(fournisseurs.get(), QStringLiteral("v1")));
    ASSERT_EQ(ouvreurFactice->ouvertes().size(), 1);
    const QUrl lien = ouvreurFactice->ouvertes().constFirst();
    EXPECT_EQ(lien.host(), QStringLiteral("wa.me"));
    EXPECT_EQ(lien.path(), QStringLiteral("/243812345678"));
    const QByteArray encode = lien.toEncoded();
    // A bare & would end the text parameter, and a bare + may be read as a space. The round trip
    // below cannot catch either, because fromPercentEncoding leaves both unchanged.
    EXPECT_TRUE(encode.contains("Savon%20%2B%20%C3%A9ponge%20%26%20co")) << encode.constData();
    // Read back as a chat application would, the message is the receipt text unchanged.
    const auto [ticket, telephone] = attendre(ticketDeVente(base, session->entreprise(), QStringLiteral("v1")));
    // The 6 is the length of "?text=", so the decoding starts at the message itself.
    EXPECT_EQ(QUrl::fromPercentEncoding(encode.mid(encode.indexOf("?text=") + 6)), ticket.texte());
}

TEST_F(TicketDeVente_, LeLienPartDeLAdresseDuReglage)
{
    attendre(envoyerWhatsApp(fournisseurs.get(), QStringLiteral("v1")));
    ASSERT_EQ(ouvreurFactice->ouvertes().size(), 1);
    const QString lien = QString::fromUtf8(ouvreurFactice->ouvertes().constFirst().toEncoded());
    // The prefix is built from the setting, so the test follows a changed address. The asterisks
    // stay as they are while the space becomes %20.
    EXPECT_TRUE(lien.startsWith(Config::lienDiscussion() + QStringLiteral("243812345678?text=*Boutique%20Amani*")))
        << lien.toStdString();
}

// char16_t literals hold accents and control characters directly; fromUtf16 reads them up to the
// terminating zero.
struct CasNomFichier {
    const char16_t *numero;
    const char16_t *fichier;
};

class NomFichierTicket : public ::testing::TestWithParam<CasNomFichier>
{
};

TEST_P(NomFichierTicket, NeGardeAucunCaractereQuUnSystemeDeFichiersRefuse)
{
    EXPECT_EQ(nomFichierTicket(QString::fromUtf16(GetParam().numero)), QString::fromUtf16(GetParam().fichier));
}

// Each refused character becomes one underscore, without merging: V, tab, 1, newline, 2, carriage
// return and \x01 give V_1_2__. Dots, spaces, ° and é are kept, and an empty number leaves just
// the extension. No name function is passed, so gtest numbers the cases.
INSTANTIATE_TEST_SUITE_P(Numeros,
    NomFichierTicket,
    ::testing::Values(CasNomFichier{ u"BTQ-000042", u"BTQ-000042.pdf" },
        CasNomFichier{ u"V.2025 n°7 é", u"V.2025 n°7 é.pdf" },
        CasNomFichier{ u"A/12", u"A_12.pdf" },
        CasNomFichier{ u"..\\..\\x", u".._.._x.pdf" },
        CasNomFichier{ u"a:b*c?d", u"a_b_c_d.pdf" },
        CasNomFichier{ u"<\"|>", u"____.pdf" },
        CasNomFichier{ u"V\t1\n2\r\x01", u"V_1_2__.pdf" },
        CasNomFichier{ u"", u".pdf" }));

}
