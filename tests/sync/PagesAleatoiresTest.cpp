/*
 * Runs twelve seeded random pages of sync changes through a ContexteSync and checks what is left
 * in the store. A builder makes a well-formed change for a given kind and id, the generator then
 * damages one key of it, and the test mixes the results with intact customers in a single page.
 * After the sync it reads the rows back, looking for missing customers, orphan sale lines or
 * payments, and stock quantities that don't parse. Since the random draws depend on the seed
 * alone, a failing page can be built again from its seed.
 */
#include <QSet>
#include <random>

#include <gtest/gtest.h>

#include "ContexteSync.h"
#include "domaine/Decimal.h"

namespace
{
using Json = nlohmann::ordered_json;

// One well-formed change of each kind, for an id.
Json modele(const std::string &entite, const std::string &id)
{
    // Stays null for a kind with no branch below, such as "utilisateur", so that change goes out
    // with a null "donnees".
    Json d;
    if (entite == "agence" || entite == "categorie" || entite == "fournisseur")
        d = { { "nom", "Nom " + id }, { "telephone", "099" } };
    else if (entite == "article")
        d = { { "nom", "Riz" },
            { "reference", "R" },
            { "nature", "marchandise" },
            { "unite_base", "kg" },
            { "seuil_alerte", "2.5" } };
    else if (entite == "conditionnement")
        d = { { "article_id", "p1" },
            { "nom", "Sac" },
            { "facteur", "25" },
            { "prix_vente", 100 },
            { "devise_prix", "CDF" } };
    else if (entite == "client")
        d = { { "nom", "Amina" }, { "solde_du", 1200 } };
    else if (entite == "stock_solde")
        d = { { "agence_id", "a1" }, { "article_id", id }, { "quantite", "12.5" } };
    else if (entite == "vente")
        d = { { "numero", "S-" + id },
            { "agence_id", "a1" },
            { "devise", "CDF" },
            { "total", 300 },
            { "paye", 300 },
            { "rendu", 0 },
            { "reste_du", 0 },
            { "vendu_le", "2025-03-01T09:00:00Z" },
            { "lignes",
                { { { "id", id + "-l1" },
                      { "article_id", "p1" },
                      { "conditionnement_id", "c1" },
                      { "quantite", "1" },
                      { "prix_unitaire", 100 },
                      { "montant", 100 } },
                    { { "id", id + "-l2" },
                        { "article_id", "p2" },
                        { "conditionnement_id", "c2" },
                        { "quantite", "2" },
                        { "prix_unitaire", 100 },
                        { "montant", 200 } } } },
            { "paiements",
                { { { "id", id + "-p1" }, { "montant", 300 }, { "devise", "CDF" }, { "mode", "especes" } } } } };
    else if (entite == "achat")
        d = { { "agence_id", "a1" },
            { "total_principal", 5 },
            { "reste_du_principal", 0 },
            { "achete_le", "2025-03-01T09:00:00Z" } };
    else if (entite == "reglement_client")
        d = { { "client_id", "d1" }, { "montant", 5 }, { "devise", "CDF" }, { "regle_le", "2025-03-01T09:00:00Z" } };
    else if (entite == "alerte_ecart")
        d = { { "agence_id", "a1" }, { "article_id", "p1" }, { "quantite", "-1" } };
    else if (entite == "lot")
        d = { { "agence_id", "a1" },
            { "produit", { { "id", "p1" } } },
            { "statut", "en_cours" },
            { "quantite_visee", "10" } };
    else if (entite == "taux")
        d = { { "devise_base", "USD" },
            { "devise_cotee", "CDF" },
            { "taux", "2800" },
            { "saisi_le", "2025-03-01T09:00:00Z" } };
    return { { "entite", entite }, { "entite_id", id }, { "action", "upsert" }, { "donnees", d } };
}

// Builds the nesting from the inside out in a loop: two levels give {"x":{"x":1}} with objet true
// and [[1]] with it false. Zero levels give the bare number 1.
Json profond(int niveaux, bool objet)
{
    Json v = 1;
    for (int i = 0; i < niveaux; ++i)
        v = objet ? Json{ { "x", std::move(v) } } : Json::array({ std::move(v) });
    return v;
}

class Generateur
{
public:
    // The seed fixes the whole sequence of draws, so adding, removing or reordering a draw changes
    // every page built after it.
    explicit Generateur(unsigned graine)
        : m_alea(graine)
    {
    }

    // Uniform draw from 0 to n - 1, both included. n must be at least 1, because n - 1 wraps to
    // the largest size_t for zero.
    size_t entre(size_t n)
    {
        return std::uniform_int_distribution<size_t>(0, n - 1)(m_alea);
    }

    Json valeurIncongrue()
    {
        // Fifteen cases take 0 to 14, and the default takes the remaining draw, 15.
        switch (entre(16)) {
        case 0:
            return nullptr;
        case 1:
            return true;
        case 2:
            return 0;
        case 3:
            return -1;
        case 4:
            return 1.5;
        case 5:
            // A finite double, yet far outside the range of a 64-bit integer, as is its negative
            // below.
            return 1e308;
        case 6:
            return -1e308;
        case 7:
            // Fits an unsigned 64-bit integer but not a signed one.
            return std::numeric_limits<std::uint64_t>::max();
        case 8:
            return std::numeric_limits<std::int64_t>::min();
        case 9:
            return "";
        case 10:
            return "abc";
        case 11:
            // A text shaped like a number, with an exponent no double can hold.
            return "1e99999";
        case 12:
            return Json::array();
        case 13:
            return Json::object();
        case 14:
            return profond(2000, entre(2) == 0);
        default:
            return std::string(100000, 'z');
        }
    }

    // Breaks one thing of the change: a key removed or given a value of another kind, at the top, in the data or
    // in a sale line.
    Json abimer(Json c)
    {
        // Points into the by-value copy, so the caller's change stays intact. Draw 0 keeps the top
        // level, 1 and 2 pick the data, and 3 picks the first sale line, or the data again when
        // the change has no lines.
        Json *cible = &c;
        switch (entre(4)) {
        case 0:
            break;
        case 1:
        case 2:
            cible = &c["donnees"];
            break;
        default:
            if (c["donnees"].contains("lignes"))
                cible = &c["donnees"]["lignes"][0];
            else
                cible = &c["donnees"];
        }
        // Null data has no key to break, so the change is returned as it is. The check also keeps
        // the size passed to entre above zero.
        if (!cible->is_object() || cible->empty())
            return c;
        auto it = cible->begin();
        std::advance(it, std::ptrdiff_t(entre(cible->size())));
        // Copied out because erasing or assigning through the object must not depend on the
        // iterator.
        const std::string cle = it.key();
        // One draw in three removes the key and the others overwrite it. The new value can happen
        // to be acceptable, such as 0 for "rendu", so a damaged change isn't certain to fail and
        // the test never counts failures.
        if (entre(3) == 0)
            cible->erase(cle);
        else
            (*cible)[cle] = valeurIncongrue();
        return c;
    }

private:
    std::mt19937 m_alea;
};

// The kinds to draw from; the list must not be empty, since its size goes to entre.
const std::vector<std::string> genres = { "agence",
    "categorie",
    "article",
    "conditionnement",
    "client",
    "fournisseur",
    "stock_solde",
    "vente",
    "achat",
    "reglement_client",
    "alerte_ecart",
    "lot",
    "taux",
    "utilisateur" };

// Pages of sound changes mixed with broken ones: the run completes, every sound change lands, and a broken sale
// leaves neither its row nor any of its lines or payments.
TEST(PagesAleatoires, BrokenChangesFailAloneAndCompletely)
{
    for (unsigned graine = 1; graine <= 12; ++graine) {
        SCOPED_TRACE(graine);
        Generateur g(graine);
        ContexteSync c;
        Json page = Json::array();
        QSet<QString> clientsSains;
        for (int i = 0; i < 60; ++i) {
            // Drawn on every turn, even when the turn adds a sound customer and ignores the kind.
            const std::string genre = genres[g.entre(genres.size())];
            const std::string id = std::to_string(graine) + "-" + std::to_string(i);
            if (i % 3 == 0) {
                // A sound customer, whose row must be there afterwards.
                page.push_back(modele("client", "ok-" + id));
                // The "ok-" and "ko-" prefixes keep ids apart, so a damaged customer can't stand
                // in for an expected one.
                clientsSains.insert(QString::fromStdString("ok-" + id));
            } else {
                page.push_back(g.abimer(modele(genre, "ko-" + id)));
            }
        }
        // Two fixed malformed changes join the 60 drawn ones: a kind that is a number, then a
        // customer without data. The page thus holds 20 sound customers, 40 damaged changes and
        // these 2, or 62 in all.
        page.push_back({ { "entite", 42 }, { "entite_id", "x" }, { "donnees", Json::object() } });
        page.push_back({ { "entite", "client" }, { "entite_id", "ko-sans-donnees" }, { "action", "upsert" } });
        c.api.ajouterPage(page, "fin", true);

        const BilanSync bilan = c.synchroniser();
        // Ends the test at once, later seeds included, because the checks below mean little after
        // an incomplete run.
        ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
        // Received changes include the ones that fail, so 62 are expected here.
        EXPECT_EQ(bilan.recues(), int(page.size()));
        // The cursor must reach the page's end despite the failed changes.
        EXPECT_EQ(c.meta(QStringLiteral("curseur")), QStringLiteral("fin"));
        for (const auto &id : clientsSains)
            EXPECT_TRUE(c.client(id)) << id.toStdString();

        // One transaction reads the three tables, so sales, lines and payments come from the same
        // state.
        const auto [ventes, lignes, paiements] = c.tx([](Transaction &t) {
            const auto &s = t.schema();
            return std::tuple{
                t.lire(Select(s.ventes())), t.lire(Select(s.venteLignes())), t.lire(Select(s.ventePaiements()))
            };
        });
        // A line or payment whose sale id is absent from this set was left behind by a sale that
        // didn't land.
        QSet<QString> idsVentes;
        for (const auto &v : ventes)
            idsVentes.insert(v.id);
        for (const auto &l : lignes)
            EXPECT_TRUE(idsVentes.contains(l.venteId)) << l.id.toStdString();
        for (const auto &p : paiements)
            EXPECT_TRUE(idsVentes.contains(p.venteId)) << p.id.toStdString();
        // No stored decimal is a word or the text "null".
        const auto soldes = c.tx([](Transaction &t) { return t.lire(Select(t.schema().soldes())); });
        for (const auto &s : soldes)
            EXPECT_TRUE(Decimal::lire(s.quantite)) << s.quantite.toStdString();
    }
}
}
