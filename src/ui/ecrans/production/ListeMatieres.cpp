/*
 * Keeps the raw-material rows of a batch sheet, in a planning or a consumption form fixed at
 * construction. Rows are added through ajouter(), which reads the article and its packaging from
 * the database, then has ajouterRangee() build the widgets and store them in m_matieres. In the
 * consumption form the stock is read afterwards and written into the row already on screen. The
 * list can be destroyed during a read or while the picker is open, so the coroutines test a
 * QPointer after waiting. m_matieres holds copies of the data but plain pointers to widgets, which
 * belong to Qt's parent tree.
 */
#include "ui/ecrans/production/ListeMatieres.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "domaine/SaisieLot.h"
#include "donnees/requetes/RequetesProduction.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/ChoixMatieres.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/Vignette.h"

ListeMatieres::ListeMatieres(
    Fournisseurs &fournisseurs, Saisie saisie, QString devise, std::optional<QString> agenceId, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_saisie(saisie)
    , m_devise(std::move(devise))
    , m_agenceId(std::move(agenceId))
    , m_disposition(new QVBoxLayout(this))
{
    m_disposition->setContentsMargins(0, 0, 0, 0);
    m_disposition->setSpacing(Espace::m);
}

ListeMatieres::~ListeMatieres() = default;

const std::vector<ListeMatieres::Matiere> &ListeMatieres::matieres() const
{
    return m_matieres;
}

QStringList ListeMatieres::articles() const
{
    QStringList ids;
    for (const Matiere &matiere : m_matieres)
        ids.append(matiere.article.id);
    return ids;
}

QCoro::Task<> ListeMatieres::choisir()
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur)
        co_return;
    QPointer<ListeMatieres> moi(this);
    // Articles already listed are kept out of the picker, as ajouter() would skip them anyway.
    QSet<QString> exclus;
    for (const Matiere &matiere : m_matieres)
        exclus.insert(matiere.article.id);
    auto choix = navigateur->ouvrirFeuille(new ChoixMatieres(m_fournisseurs, std::move(exclus)));
    const std::optional<std::vector<Article>> choisis = co_await std::move(choix);
    if (!moi || !choisis)
        co_return;
    // Waiting for each addition before starting the next keeps the rows in the order of the
    // answer. The sheet may close between two of them, hence the test in every round.
    for (const Article &article : *choisis) {
        QCoro::Task<> ajout = ajouter(article.id, std::nullopt);
        co_await std::move(ajout);
        if (!moi)
            co_return;
    }
}

// The parameters are taken by value so that they live in the coroutine frame: the caller's strings
// may be gone after the first wait.
QCoro::Task<> ListeMatieres::ajouter(QString articleId, std::optional<QString> conditionnementId)
{
    // Tested before the reads and again after them. Two calls for the same article can both pass
    // the first test while neither row exists; the second test lets just one of them add it.
    const auto deja = [&articleId](const Matiere &matiere) {
        return matiere.article.id == articleId;
    };
    if (std::any_of(m_matieres.begin(), m_matieres.end(), deja))
        co_return;
    QPointer<ListeMatieres> moi(this);
    const RequetesProduction requetes(m_fournisseurs.baseProvider());
    std::optional<Article> article;
    std::optional<Conditionnement> conditionnement;
    try {
        auto lectureArticle = requetes.article(articleId);
        article = co_await std::move(lectureArticle);
        if (conditionnementId) {
            auto lecture = requetes.conditionnement(*conditionnementId);
            conditionnement = co_await std::move(lecture);
        } else {
            auto lecture = requetes.conditionnementBase(articleId);
            conditionnement = co_await std::move(lecture);
        }
    } catch (const std::exception &e) {
        // A failed read is logged and adds no row. The list may already be gone here, so this path
        // uses no member.
        qWarning("Matière : %s", e.what());
        co_return;
    }
    // A material no longer on the device, or without a unit to count it in, has no row.
    if (!moi || !article || !conditionnement || std::any_of(m_matieres.begin(), m_matieres.end(), deja))
        co_return;
    ajouterRangee(*article, *conditionnement);
    Q_EMIT change();
    // Not awaited: the row can be used at once and shows a stock of 0 until the read comes back.
    if (m_saisie == Saisie::Consommation)
        lireStock(articleId);
}

void ListeMatieres::ajouterRangee(const Article &article, const Conditionnement &conditionnement)
{
    const bool prevision = m_saisie == Saisie::Prevision;
    Matiere matiere;
    matiere.article = article;
    matiere.conditionnement = conditionnement;
    auto *rangee = new QWidget(this);
    matiere.rangee = rangee;
    rangee->setObjectName((prevision ? QStringLiteral("matiere_") : QStringLiteral("ligne_")) + article.id);
    auto *nom = new QLabel(article.nom, rangee);
    nom->setObjectName(QStringLiteral("nom"));
    nom->setFont(police(font(), Typo::Corps, QFont::DemiBold));
    auto *ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    auto *vignette = new Vignette(m_fournisseurs, article.photo, 44, rangee);
    // Each form creates its own widgets and leaves the other's pointers null: no stock label in
    // planning, no price field or remove button in consumption. libeller() relies on this when it
    // picks its branch by m_saisie.
    if (prevision) {
        matiere.quantite = new ChampTexte(QStringLiteral("quantiteMatiere_") + article.id, QString(), rangee);
        matiere.prix = new ChampTexte(QStringLiteral("prixMatiere_") + article.id, QString(), rangee);
        matiere.retirer = new QToolButton(rangee);
        matiere.retirer->setObjectName(QStringLiteral("retirerMatiere_") + article.id);
        matiere.retirer->setAutoRaise(true);
        matiere.retirer->setCursor(Qt::PointingHandCursor);
        matiere.retirer->setIcon(Icones::icone(u"close", 20, themeCourant().texteSecondaire));
        // The button remembers the article id and not a position, so it still finds its row after
        // others have been removed.
        const QString id = article.id;
        connect(matiere.retirer, &QToolButton::clicked, this, [this, id] { retirer(id); });
        auto *champs = new QHBoxLayout;
        champs->setSpacing(Espace::s);
        champs->addWidget(matiere.quantite, 1);
        champs->addWidget(matiere.prix, 1);
        auto *milieu = new QVBoxLayout;
        milieu->setSpacing(Espace::xs);
        milieu->addWidget(nom);
        milieu->addLayout(champs);
        ligne->setSpacing(Espace::s);
        ligne->addWidget(vignette, 0, Qt::AlignTop);
        ligne->addLayout(milieu, 1);
        ligne->addWidget(matiere.retirer, 0, Qt::AlignTop);
    } else {
        nom->setWordWrap(true);
        matiere.stock = new QLabel(rangee);
        matiere.stock->setObjectName(QStringLiteral("stock"));
        matiere.stock->setFont(police(font(), Typo::Legende));
        // Stays on display if the stock read fails or finds no balance.
        matiere.quantiteStock = QStringLiteral("0");
        matiere.quantite = new ChampTexte(QStringLiteral("consommation_") + article.id, QString(), rangee);
        // The packaging's name is the same in every language, so it is set once here and
        // libeller() leaves this field alone.
        matiere.quantite->definirLibelle(conditionnement.nom);
        matiere.quantite->setFixedWidth(110);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        textes->addWidget(nom);
        textes->addWidget(matiere.stock);
        ligne->setSpacing(Espace::m);
        ligne->addWidget(vignette, 0, Qt::AlignVCenter);
        ligne->addLayout(textes, 1);
        ligne->addWidget(matiere.quantite);
    }
    // `prix` is null in the consumption form, which is why the loop skips null fields.
    for (ChampTexte *champ : { matiere.quantite, matiere.prix }) {
        if (!champ)
            continue;
        champ->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(champ, &ChampTexte::texteChange, this, &ListeMatieres::change);
    }
    m_disposition->addWidget(rangee);
    m_matieres.push_back(std::move(matiere));
    // `matiere` has been moved from, so the labels are set through the stored element. If no
    // language is found yet, they wait for retranslate().
    if (const L *l = L::chercher(this))
        libeller(m_matieres.back(), *l);
}

void ListeMatieres::retirer(const QString &articleId)
{
    const auto it = std::find_if(
        m_matieres.begin(), m_matieres.end(), [&articleId](const Matiere &m) { return m.article.id == articleId; });
    if (it == m_matieres.end())
        return;
    // deleteLater() and not delete: this call usually comes from the click of a button inside the
    // row, which must outlive its own signal.
    it->rangee->hide();
    it->rangee->deleteLater();
    m_matieres.erase(it);
    Q_EMIT change();
}

void ListeMatieres::retranslate(const L &l)
{
    for (const Matiere &matiere : m_matieres)
        libeller(matiere, l);
}

// In planning, a packaging named Sac and the currency USD give the quantity word followed by (Sac)
// and the price word followed by (USD). In consumption just the stock is written, in the article's
// base unit, while the quantity beside it is typed in the row's packaging.
void ListeMatieres::libeller(const Matiere &matiere, const L &l) const
{
    if (m_saisie == Saisie::Consommation) {
        matiere.stock->setText(l.t(TexteProduction::stock)
            + Production::quantiteEtUnite(matiere.quantiteStock, matiere.article.uniteBase));
        return;
    }
    matiere.quantite->definirLibelle(
        l.t(TexteCommun::quantite) + QStringLiteral(" (") + matiere.conditionnement.nom + u')');
    matiere.prix->definirLibelle(l.t(TexteCommun::prix) + QStringLiteral(" (") + m_devise + u')');
    libellerBoutonIcone(matiere.retirer, l.t(TexteCommun::supprimer));
}

QCoro::Task<> ListeMatieres::lireStock(QString articleId)
{
    QPointer<ListeMatieres> moi(this);
    std::optional<Solde> solde;
    try {
        auto lecture =
            RequetesProduction(m_fournisseurs.baseProvider()).solde(m_agenceId.value_or(QString()), articleId);
        solde = co_await std::move(lecture);
    } catch (const std::exception &e) {
        qWarning("Stock d'une matière : %s", e.what());
    }
    if (!moi || !solde)
        co_return;
    const L *l = L::chercher(this);
    // The row is looked up again by id, since rows may have been added or removed during the read.
    // If it is gone, nothing is updated.
    for (Matiere &matiere : m_matieres) {
        if (matiere.article.id == articleId) {
            // Stored even when no language is found, so that a later retranslate() shows the right
            // figure.
            matiere.quantiteStock = solde->quantite;
            if (l)
                libeller(matiere, *l);
        }
    }
}
