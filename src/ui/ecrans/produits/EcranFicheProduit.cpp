/*
 * Shows one article and leads to its movements and its edit form. The constructor builds the
 * widgets once and leaves most texts empty; retranslate() fills them and sets the colours, from
 * the article held since construction and from the current rights and connection. The two buttons
 * push a page on the enclosing navigator: historique() does no more than that, while modifier() is
 * a coroutine that waits for the form's answer and removes the sheet after a save. Since the sheet
 * can be destroyed during that wait, modifier() checks guarded pointers before it touches a member
 * again.
 */
#include "ui/ecrans/produits/EcranFicheProduit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "domaine/Format.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/mouvements/EcranMouvements.h"
#include "ui/ecrans/produits/EcranFormulaireProduit.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/LibelleStatut.h"
#include "ui/widgets/PageTitree.h"
#include "ui/widgets/PhotoArticle.h"
#include "ui/widgets/Vignette.h"

namespace
{

// Used for the photo and for the drawing that replaces it, so both have the same corners.
constexpr int rayonPhoto = 20;
// Width divided by height: the widest photo, 560, is 400 high.
constexpr double rapportPhoto = 1.4;
// On a wide window the photo stops growing: it would push the figures out of sight.
constexpr int largeurPhotoMax = 560;

// The photo area: width to height 1.4, the article's photo or, without one, a faint primary tint with a large
// inventory icon.
class ZonePhoto final : public QWidget
{
public:
    ZonePhoto(Fournisseurs &fournisseurs, const std::optional<QString> &photo, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("photoProduit"));
        QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politique.setHeightForWidth(true);
        setSizePolicy(politique);
        setMaximumWidth(largeurPhotoMax);
        // An empty path counts as no photo. m_image then stays null, which is what the two event
        // handlers test.
        if (photo && !photo->isEmpty())
            m_image = new PhotoArticle(fournisseurs.chargeurImages(),
                fournisseurs.sessionProvider().code().value_or(QString()),
                *photo,
                rayonPhoto,
                this);
    }

    [[nodiscard]] bool hasHeightForWidth() const override
    {
        return true;
    }
    // The layout offers the column's width, which the maximum width then caps: the height follows the width the
    // area gets, or a wide window would give a capped photo the height of a full-width one.
    [[nodiscard]] int heightForWidth(int largeur) const override
    {
        // In a column 800 wide the width is capped at 560 and the height is 400; in one 280 wide
        // the height is 200.
        return qRound(std::min(largeur, maximumWidth()) / rapportPhoto);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return { largeurPhotoMax, heightForWidth(largeurPhotoMax) };
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The photo is in no layout, so it has to be given the area's size by hand at each resize.
        if (m_image)
            m_image->setGeometry(rect());
    }
    void paintEvent(QPaintEvent *) override
    {
        // The child widget covers the whole area, so nothing needs painting beneath it.
        if (m_image)
            return;
        QPainter p(this);
        Vignette::peindreSansPhoto(p, QRectF(rect()), rayonPhoto, 0.08, 72);
    }

private:
    PhotoArticle *m_image = nullptr;
};

QFrame *carteChiffre(const QString &nom, QWidget *parent)
{
    auto *carte = new QFrame(parent);
    // The style rules set in retranslate() select the card by this name; without it the card would
    // have neither background nor border.
    carte->setObjectName(nom);
    carte->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return carte;
}

QLabel *etiquette(const QString &nom, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(nom);
    label->setWordWrap(true);
    return label;
}

// The movements of one article; their screen takes the article's id.
QWidget *pageMouvements(Fournisseurs &fournisseurs, const ArticleCaisse &article)
{
    // Copied into the title function, which may be called after the sheet and its article are
    // gone.
    const QString titre = article.article.nom;
    return new PageTitree([titre](const L &) { return titre; }, new EcranMouvements(fournisseurs, article.article.id));
}

}

// Members are initialised in the order the class declares them, and two steps rely on it: m_photo
// reads m_article, because the parameter has been moved from by then, and the labels of a card
// take that card as parent, so the card must exist first.
EcranFicheProduit::EcranFicheProduit(
    Fournisseurs &fournisseurs, ArticleCaisse article, std::vector<Category> categories, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_article(std::move(article))
    , m_categories(std::move(categories))
    , m_photo(new ZonePhoto(fournisseurs, m_article.article.photo, this))
    , m_nom(etiquette(QStringLiteral("nomProduit"), this))
    , m_reference(etiquette(QStringLiteral("referenceProduit"), this))
    , m_categorie(etiquette(QStringLiteral("categorieProduit"), this))
    , m_nature(etiquette(QStringLiteral("natureProduit"), this))
    , m_carteStock(carteChiffre(QStringLiteral("carteStock"), this))
    , m_titreStock(etiquette(QStringLiteral("titreStock"), m_carteStock))
    , m_quantite(etiquette(QStringLiteral("quantiteStock"), m_carteStock))
    , m_statut(etiquette(QStringLiteral("statutStock"), m_carteStock))
    , m_cartePrix(carteChiffre(QStringLiteral("cartePrix"), this))
    , m_titrePrix(etiquette(QStringLiteral("titrePrix"), m_cartePrix))
    , m_prix(etiquette(QStringLiteral("prixProduit"), m_cartePrix))
    , m_unitePrix(etiquette(QStringLiteral("unitePrix"), m_cartePrix))
    , m_historique(new Bouton(Bouton::Style::Contour, QString(), this))
    , m_modifier(new Bouton(Bouton::Style::Plein, QString(), this))
{
    setObjectName(QStringLiteral("ficheProduit"));
    m_categorie->setTextFormat(Qt::RichText);
    m_historique->setObjectName(QStringLiteral("historique"));
    m_historique->definirIcone(QStringLiteral("history"));
    m_modifier->setObjectName(QStringLiteral("modifierProduit"));
    m_modifier->definirIcone(QStringLiteral("edit"));

    m_nom->setFont(police(m_nom->font(), Typo::GrandTitre, QFont::ExtraBold));
    m_reference->setForegroundRole(QPalette::PlaceholderText);
    m_reference->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel *chiffre : { m_quantite, m_prix })
        chiffre->setFont(police(chiffre->font(), Typo::Montant, QFont::ExtraBold));
    m_statut->setFont(police(m_statut->font(), Typo::Legende, QFont::DemiBold));
    m_unitePrix->setForegroundRole(QPalette::PlaceholderText);

    // Both cards have the same build: title, figure, then a small line under it. The stretch at
    // the end keeps these three at the top when the other card is the taller one.
    for (auto [carte, titre, chiffre, bas] : { std::tuple{ m_carteStock, m_titreStock, m_quantite, m_statut },
             std::tuple{ m_cartePrix, m_titrePrix, m_prix, m_unitePrix } }) {
        auto *colonne = new QVBoxLayout(carte);
        colonne->setContentsMargins(Espace::l, Espace::l, Espace::l, Espace::l);
        colonne->setSpacing(Espace::xs);
        colonne->addWidget(titre);
        colonne->addWidget(chiffre);
        colonne->addWidget(bas);
        colonne->addStretch(1);
    }
    auto *chiffres = new QWidget(this);
    auto *rangee = new QHBoxLayout(chiffres);
    rangee->setContentsMargins(0, Espace::s, 0, Espace::s);
    rangee->setSpacing(Espace::m);
    rangee->addWidget(m_carteStock, 1);
    rangee->addWidget(m_cartePrix, 1);

    auto *boutons = new QWidget(this);
    auto *ligneBoutons = new QHBoxLayout(boutons);
    ligneBoutons->setContentsMargins(0, 0, 0, 0);
    ligneBoutons->setSpacing(Espace::m);
    ligneBoutons->addWidget(m_historique);
    ligneBoutons->addWidget(m_modifier);
    ligneBoutons->addStretch(1);

    ajouter(m_photo);
    // Matters once the column is wider than the photo's maximum: the capped photo then sits in the
    // middle.
    colonne()->setAlignment(m_photo, Qt::AlignHCenter);
    ajouter(m_nom);
    ajouter(m_reference);
    ajouter(m_categorie);
    ajouter(m_nature);
    ajouter(chiffres);
    ajouter(boutons);
    // Decided once, since the article held here is constant.
    m_reference->setVisible(m_article.article.reference.has_value() && !m_article.article.reference->isEmpty());

    connect(m_historique, &Bouton::clicked, this, &EcranFicheProduit::historique);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without anyone holding it.
    connect(m_modifier, &Bouton::clicked, this, [this] { modifier(); });
    // These can change while the sheet is open. Rights decide whether the edit button is shown,
    // the connection whether it can be pressed and what it says.
    for (SignalChangement *source : std::initializer_list<SignalChangement *>{
             &fournisseurs.droitsProvider(), &fournisseurs.connecteProvider(), &fournisseurs.rafraichirProvider() })
        connect(source, &SignalChangement::change, this, &EcranFicheProduit::rafraichir);
}

EcranFicheProduit::~EcranFicheProduit() = default;

const ArticleCaisse &EcranFicheProduit::article() const
{
    return m_article;
}

bool EcranFicheProduit::connecte() const
{
    // As long as the connection state has no value, the sheet counts as offline.
    return m_fournisseurs.connecteProvider().valeurOu(false);
}

// Can run many times, so it sets every text, colour and visibility anew from the article and the
// providers, and never builds on what an earlier run left.
void EcranFicheProduit::retranslate(const L &l)
{
    const Article &a = m_article.article;
    const ThemeEntreprise &theme = themeCourant();
    definirTitre(QString());
    m_nom->setText(a.nom);
    m_reference->setText(a.reference.value_or(QString()));

    // Stays empty both for an article without a category and for one whose category is not in the
    // list; both then read as "no category". A name such as "Thé & café" is escaped to "Thé &amp;
    // café" before it goes into the markup.
    std::optional<QString> nomCategorie;
    for (const Category &c : m_categories) {
        if (a.categorieId && c.id == *a.categorieId) {
            nomCategorie = c.nom;
            break;
        }
    }
    // The one label drawn as markup: the name in bold, escaped.
    m_categorie->setText(l.libelleValeur(l.t(TexteCommun::categorie).toHtmlEscaped(),
        QStringLiteral("<b>%1</b>")
            .arg(nomCategorie ? nomCategorie->toHtmlEscaped() : l.t(TexteCommun::sansCategorie).toHtmlEscaped())));
    m_nature->setText(l.libelleValeur(l.t(TexteCommun::nature), libelleNature(l, a.nature)));

    // Stock card, tinted by the status.
    const std::optional<StatutStock> statut = statutStock(a, m_article.stock);
    m_titreStock->setText(l.t(u"Stock de l'agence", u"Branch stock", u"Hifadhi ya tawi"));
    // A service has no quantity to show and gets a dash. For other natures a missing stock reads
    // as 0, followed by the base unit.
    if (a.nature == QStringLiteral("service"))
        m_quantite->setText(QStringLiteral("—"));
    else
        m_quantite->setText(Format::quantite(m_article.stock.value_or(QStringLiteral("0"))) + u' ' + a.uniteBase);
    // The rule names one frame by its object name because QLabel is itself a QFrame: a plain
    // "QFrame" rule would also put a border round each label in the card. The first three markers
    // are replaced in one call and %4, the radius, by the next.
    const QString cadre = QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }");
    if (statut) {
        const LibelleStatut libelle = libelleStatut(l, *statut);
        m_statut->setText(libelle.libelle);
        m_carteStock->setStyleSheet(
            cadre.arg(m_carteStock->objectName(), css(libelle.couleur, 0.10), css(libelle.couleur, 0.25))
                .arg(Rayon::carte));
        m_quantite->setStyleSheet(QStringLiteral("color: %1;").arg(css(libelle.couleur)));
        m_statut->setStyleSheet(QStringLiteral("color: %1;").arg(css(libelle.couleur)));
    } else {
        // Without a status the card takes the theme's plain colours, as the price card does, and
        // the status line is hidden below.
        m_carteStock->setStyleSheet(
            cadre.arg(m_carteStock->objectName(), css(theme.surface), css(theme.bordure)).arg(Rayon::carte));
        m_quantite->setStyleSheet(QString());
    }
    m_statut->setVisible(statut.has_value());

    // Price card.
    m_cartePrix->setStyleSheet(
        cadre.arg(m_cartePrix->objectName(), css(theme.surface), css(theme.bordure)).arg(Rayon::carte));
    m_titrePrix->setText(l.t(TexteCommun::prixDeVente));
    const QString devise = devisePrix(&m_article, m_fournisseurs.sessionProvider());
    // A missing price is shown as 0.
    const qint64 montant = m_article.conditionnementBase.prixVente.value_or(0);
    // Formatting throws for a currency it cannot handle. The sheet then still opens and shows the
    // stored integer with its code: 1500 in a currency "XYZ" reads "1500 XYZ", not scaled to major
    // units.
    try {
        m_prix->setText(Format::montant(montant, devise));
    } catch (const std::exception &e) {
        qWarning("Prix de %s : %s", qUtf8Printable(a.id), e.what());
        m_prix->setText(QString::number(montant) + u' ' + devise);
    }
    m_unitePrix->setText(QStringLiteral("/ ") + m_article.conditionnementBase.nom);

    m_historique->setText(l.t(u"Historique", u"History", u"Historia"));
    // Without a value from the provider the set of rights is empty, so the button stays hidden
    // until the rights are there.
    const bool droit = m_fournisseurs.droitsProvider().valeurOu({}).contains(QStringLiteral("gerer_produits"));
    const bool enLigne = connecte();
    m_modifier->setVisible(droit);
    m_modifier->setEnabled(enLigne);
    m_modifier->setText(enLigne ? l.t(TexteCommun::modifier) : l.t(TexteCommun::disponibleEnLigne));
}

void EcranFicheProduit::historique()
{
    // Outside a navigator there is nowhere to push the page, and the call does nothing.
    if (Navigateur *navigateur = Navigateur::de(this))
        navigateur->pousser(pageMouvements(m_fournisseurs, m_article));
}

QCoro::Task<> EcranFicheProduit::modifier()
{
    Navigateur *navigateur = Navigateur::de(this);
    // The flag stops a second press from stacking another form while one is open. The connection
    // is tested here as well, because this method is public and can be called without the button.
    if (!navigateur || m_formulaireOuvert || !connecte())
        co_return;
    // The wait below lasts as long as the form is open, and the sheet or its navigator may be
    // destroyed meanwhile; these pointers then become null.
    QPointer<EcranFicheProduit> moi(this);
    QPointer<Navigateur> nav(navigateur);
    // Set before the push, so that a press arriving while the form opens is already refused.
    m_formulaireOuvert = true;
    auto formulaire = navigateur->pousser(new EcranFormulaireProduit(m_fournisseurs, m_categories, m_article));
    // True after a save, false after "Annuler", and empty if the page closed without giving a
    // result.
    const std::optional<bool> enregistre = co_await std::move(formulaire);
    // From here on members are used, so a destroyed sheet must stop first.
    if (!moi)
        co_return;
    // Cleared whatever the answer, or a cancelled form could not be opened again.
    m_formulaireOuvert = false;
    // The list reads the article again when this sheet closes.
    if (enregistre.value_or(false) && nav)
        nav->retirer(this);
}
