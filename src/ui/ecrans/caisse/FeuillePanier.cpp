#include "ui/ecrans/caisse/FeuillePanier.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "domaine/Format.h"
#include "domaine/Statuts.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/DemandePanier.h"
#include "donnees/requetes/RequetesPanier.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/ModePaiement.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/caisse/BoutonIconePanier.h"
#include "ui/ecrans/caisse/CreerClientRapide.h"
#include "ui/ecrans/caisse/LigneTotalPanier.h"
#include "ui/ecrans/caisse/RangeeLignePanier.h"
#include "ui/ecrans/caisse/RangeePaiementPanier.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/tiers/ChoixTiers.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/DispositionFlux.h"
#include "ui/widgets/PhotoArticle.h"
#include "ui/widgets/Puce.h"

Q_LOGGING_CATEGORY(lcPanier, "zendaro.panier")

namespace
{

constexpr qint64 clientsAuPlus = 500;

// The amount as the cart shows it; a currency the formatter refuses (a code sent by the server that this version
// does not know) shows the plain number with its code instead of breaking the redraw.
QString montant(std::int64_t valeur, const QString &devise)
{
    try {
        return Format::montant(valeur, devise);
    } catch (const std::exception &e) {
        // Once per currency: every redraw meets it again.
        static QSet<QString> signalees;
        if (!signalees.contains(devise)) {
            signalees.insert(devise);
            qCWarning(lcPanier) << "montant non formaté" << valeur << devise << e.what();
        }
        return QString::number(valeur) + QLatin1Char(' ') + devise;
    }
}

// The unit price as the price field shows it, read back by Format::lireMontant.
QString majeur(std::int64_t valeur, const QString &devise)
{
    try {
        return Format::majeur(valeur, devise);
    } catch (const std::exception &e) {
        qCWarning(lcPanier) << "prix non formaté" << valeur << devise << e.what();
        return QString::number(valeur);
    }
}

constexpr QChar pointMedian(u'\u00B7');

} // namespace

FeuillePanier::FeuillePanier(Fournisseurs &fournisseurs, ParametresPanier parametres, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_parametres(std::move(parametres))
    , m_mode(modePaiement::parDefaut)
    , m_reglement(m_parametres.reglement.value_or(QString(typeReglement::parDefaut)))
    , m_client(m_parametres.client)
    , m_paiementsDeDepart(m_parametres.panier ? m_parametres.panier->paiements() : QList<Paiement>())
    , m_cadre(new CadreFeuille(QString(), new QWidget, this))
    , m_annulerPanier(new Bouton(Bouton::Style::Contour))
    , m_vide(new QLabel)
    , m_lignes(new QWidget)
    , m_colonneLignes(new QVBoxLayout(m_lignes))
    , m_tuileClient(new Carte)
    , m_avatarClient(new QLabel)
    , m_titreClient(new QLabel)
    , m_nomClient(new QLabel)
    , m_chevron(new QLabel)
    , m_titrePaiements(new QLabel)
    , m_reglements(new RangeePuces(nullptr, RangeePuces::Retour::Oui))
    , m_aide(new QLabel)
    , m_saisie(new QWidget)
    , m_devises(new RangeePuces)
    , m_modes(new QComboBox)
    , m_montant(new ChampTexte(QStringLiteral("montantPaiement"), QStringLiteral("payments")))
    , m_ajouter(new Bouton(Bouton::Style::Contour))
    , m_payerReste(new Bouton(Bouton::Style::Texte))
    , m_paiements(new QWidget)
    , m_colonnePaiements(new QVBoxLayout(m_paiements))
    , m_libelleTotal(new QLabel)
    , m_total(new QLabel)
    , m_soit(new QLabel)
    , m_ligneRecu(new LigneTotalPanier(QStringLiteral("recu"), false, nullptr))
    , m_bandeRendu(new LigneTotalPanier(QStringLiteral("aRendre"), true, nullptr))
    , m_bandeReste(new LigneTotalPanier(QStringLiteral("resteDu"), true, nullptr))
    , m_message(new QLabel)
    , m_encaisser(new BoutonDegrade({}, QString(), [this] { encaisser(); }))
{
    setObjectName(QStringLiteral("FeuillePanier"));
    if (m_parametres.panier)
        m_devise = m_parametres.panier->devise();

    m_annulerPanier->setObjectName(QStringLiteral("annulerPanier"));
    m_annulerPanier->definirIcone(QStringLiteral("delete_outline"));
    m_annulerPanier->definirDanger(true);
    m_cadre->ajouterAction(m_annulerPanier);
    m_vide->setObjectName(QStringLiteral("panierVide"));
    m_vide->setAlignment(Qt::AlignCenter);
    m_vide->setForegroundRole(QPalette::PlaceholderText);
    m_lignes->setObjectName(QStringLiteral("lignesPanier"));
    m_colonneLignes->setContentsMargins(0, 0, 0, 0);
    m_colonneLignes->setSpacing(0);

    m_tuileClient->setObjectName(QStringLiteral("choisirClient"));
    m_tuileClient->definirTouchable(true);
    m_avatarClient->setFixedSize(40, 40);
    m_avatarClient->setAlignment(Qt::AlignCenter);
    m_titreClient->setFont(police(font(), Typo::Legende));
    m_titreClient->setForegroundRole(QPalette::PlaceholderText);
    m_nomClient->setObjectName(QStringLiteral("nomClientChoisi"));
    m_nomClient->setFont(police(font(), Typo::Libelle, QFont::DemiBold));
    // A long name wraps instead of widening the sheet past a phone's width.
    m_nomClient->setWordWrap(true);
    m_chevron->setObjectName(QStringLiteral("chevronClient"));
    auto *textesClient = new QVBoxLayout;
    textesClient->setSpacing(0);
    textesClient->addWidget(m_titreClient);
    textesClient->addWidget(m_nomClient);
    auto *ligneClient = new QHBoxLayout;
    ligneClient->setSpacing(Espace::m);
    ligneClient->addWidget(m_avatarClient);
    ligneClient->addLayout(textesClient, 1);
    ligneClient->addWidget(m_chevron);
    m_tuileClient->colonne()->addLayout(ligneClient);

    m_titrePaiements->setFont(police(font(), Typo::Titre, QFont::Bold));
    m_reglements->setObjectName(QStringLiteral("reglement"));
    m_reglements->definirPuces({ { QStringLiteral("reglement_comptant"), QString() },
        { QStringLiteral("reglement_avance"), QString() },
        { QStringLiteral("reglement_credit"), QString() } });
    m_aide->setObjectName(QStringLiteral("aideReglement"));
    m_aide->setWordWrap(true);
    m_aide->setForegroundRole(QPalette::PlaceholderText);
    m_devises->setObjectName(QStringLiteral("devisesPaiement"));
    m_modes->setObjectName(QStringLiteral("modePaiement"));
    m_montant->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_montant->definirSuivant(false);
    m_montant->definirSurValidation([this](const QString &) { ajouterPaiement(); });
    m_ajouter->setObjectName(QStringLiteral("ajouterPaiement"));
    m_ajouter->definirIcone(QStringLiteral("add"));
    m_payerReste->setObjectName(QStringLiteral("payerReste"));
    m_paiements->setObjectName(QStringLiteral("paiementsPanier"));
    m_colonnePaiements->setContentsMargins(0, 0, 0, 0);
    m_colonnePaiements->setSpacing(Espace::xs);

    auto *ligneMontant = new QHBoxLayout;
    ligneMontant->setSpacing(Espace::s);
    ligneMontant->addWidget(m_montant, 1);
    ligneMontant->addWidget(m_ajouter, 0, Qt::AlignBottom);
    auto *choixDevise = new QHBoxLayout;
    choixDevise->setSpacing(Espace::s);
    choixDevise->addWidget(m_devises);
    choixDevise->addWidget(m_modes, 1);
    auto *saisie = new QVBoxLayout(m_saisie);
    saisie->setContentsMargins(0, 0, 0, 0);
    saisie->setSpacing(Espace::s);
    saisie->addLayout(choixDevise);
    saisie->addLayout(ligneMontant);
    saisie->addWidget(m_payerReste, 0, Qt::AlignLeft);

    auto *corps = new QVBoxLayout(m_cadre->contenu());
    corps->setContentsMargins(0, 0, 0, 0);
    corps->setSpacing(Espace::m);
    corps->addWidget(m_vide);
    corps->addWidget(m_lignes);
    corps->addWidget(m_tuileClient);
    corps->addWidget(m_titrePaiements);
    corps->addWidget(m_reglements);
    corps->addWidget(m_aide);
    corps->addWidget(m_saisie);
    corps->addWidget(m_paiements);
    corps->addStretch(1);

    auto *pied = new QWidget;
    pied->setObjectName(QStringLiteral("totauxPanier"));
    m_libelleTotal->setFont(police(font(), Typo::Titre, QFont::Bold));
    m_total->setObjectName(QStringLiteral("totalPanier"));
    m_total->setFont(police(font(), Typo::Montant, QFont::Black));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_soit->setObjectName(QStringLiteral("soit"));
    m_soit->setAlignment(Qt::AlignRight);
    m_soit->setForegroundRole(QPalette::PlaceholderText);
    m_message->setObjectName(QStringLiteral("erreurPanier"));
    m_message->setWordWrap(true);
    m_encaisser->setObjectName(QStringLiteral("encaisser"));
    auto *ligneTotal = new QHBoxLayout;
    ligneTotal->addWidget(m_libelleTotal, 1);
    ligneTotal->addWidget(m_total);
    auto *totaux = new QVBoxLayout(pied);
    totaux->setContentsMargins(0, Espace::s, 0, 0);
    totaux->setSpacing(Espace::s);
    totaux->addLayout(ligneTotal);
    totaux->addWidget(m_soit);
    totaux->addWidget(m_ligneRecu);
    totaux->addWidget(m_bandeRendu);
    totaux->addWidget(m_bandeReste);
    totaux->addWidget(m_message);
    totaux->addWidget(m_encaisser);
    m_cadre->definirPied(pied);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);

    connect(m_annulerPanier, &Bouton::clicked, this, [this] { annulerPanier(); });
    connect(m_tuileClient, &Carte::touchee, this, [this] { choisirClient(); });
    connect(m_reglements, &RangeePuces::choixChange, this, &FeuillePanier::choisirReglement);
    connect(m_devises, &RangeePuces::choixChange, this, [this](int index) {
        const QStringList devises = devisesPaiement();
        if (index >= 0 && index < devises.size())
            m_devise = devises.at(index);
        redessiner();
    });
    connect(m_modes, &QComboBox::activated, this, [this](int index) {
        const QString code = m_modes->itemData(index).toString();
        if (!code.isEmpty())
            m_mode = code;
        redessiner();
    });
    connect(m_ajouter, &Bouton::clicked, this, &FeuillePanier::ajouterPaiement);
    connect(m_payerReste, &Bouton::clicked, this, &FeuillePanier::payerLeReste);
    // The till reprices the cart on the same change; queued, the redraw runs after it and shows the new prices.
    connect(&fournisseurs.tauxLocalProvider(),
        &SignalChangement::change,
        this,
        &FeuillePanier::rafraichir,
        Qt::QueuedConnection);
    for (SignalChangement *source :
        std::initializer_list<SignalChangement *>{ &fournisseurs.droitsProvider(), &fournisseurs.rafraichirProvider() })
        connect(source, &SignalChangement::change, this, &FeuillePanier::rafraichir);

    chargerConditionnements();
}

FeuillePanier::~FeuillePanier() = default;

void FeuillePanier::rafraichir()
{
    redessiner();
}

bool FeuillePanier::occupe() const
{
    return m_occupe;
}

bool FeuillePanier::conditionnementsCharges() const
{
    return m_conditionnementsCharges;
}

QSize FeuillePanier::sizeHint() const
{
    // Opens at most of the window's height, however long the cart.
    const QSize base = QWidget::sizeHint();
    const QWidget *fenetre = window();
    if (!fenetre || fenetre == this)
        return base;
    return { base.width(), fenetre->height() * 92 / 100 };
}

void FeuillePanier::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        redessiner();
    Traduisible::changeEvent(evenement);
}

void FeuillePanier::retranslate(const L &)
{
    redessiner();
}

void FeuillePanier::showEvent(QShowEvent *evenement)
{
    redessiner();
    QWidget::showEvent(evenement);
}

Panier &FeuillePanier::panier() const
{
    return *m_parametres.panier;
}

bool FeuillePanier::modeEdition() const
{
    return static_cast<bool>(m_parametres.surValider);
}

std::optional<QString> FeuillePanier::deviseSecondaire() const
{
    return m_fournisseurs.sessionProvider().deviseSecondaire();
}

QStringList FeuillePanier::devisesPaiement() const
{
    QStringList devises{ panier().devise() };
    const std::optional<QString> seconde = deviseSecondaire();
    if (seconde && *seconde != panier().devise())
        devises.append(*seconde);
    return devises;
}

void FeuillePanier::redessiner()
{
    const L *l = L::chercher(this);
    if (!l || !m_parametres.panier)
        return;
    try {
        dessiner(*l);
    } catch (const std::exception &e) {
        // Every amount is already guarded; this keeps an unforeseen failure out of the event loop.
        qCWarning(lcPanier) << "panier non redessiné" << e.what();
    }
}

void FeuillePanier::dessiner(const L &l)
{
    const Panier &p = panier();
    const auto n = p.lignes().size();
    m_cadre->definirTitre(l.t(u"Panier", u"Cart", u"Kikapu"));
    m_cadre->definirSousTitre(
        n == 1 ? l.t(TexteCommun::unArticle) : l.t(u"%1 articles", u"%1 items", u"bidhaa %1").arg(n));
    libellerBoutonIcone(m_cadre->fermer(), l.t(TexteCommun::annuler));
    m_annulerPanier->setText(l.t(u"Annuler le panier", u"Cancel cart", u"Ghairi kikapu"));
    m_annulerPanier->setVisible(!modeEdition() && n > 0);
    m_vide->setText(l.t(u"Le panier est vide.", u"The cart is empty.", u"Kikapu ni tupu."));
    m_vide->setVisible(n == 0);
    dessinerLignes(l);
    dessinerClient(l);
    dessinerPaiements(l);
    dessinerTotaux(l);
}

void FeuillePanier::dessinerLignes(const L &l)
{
    const QList<LignePanier> &lignes = panier().lignes();
    QHash<QString, RangeeLignePanier *> gardees;
    while (m_colonneLignes->count() > 0)
        delete m_colonneLignes->takeAt(0);
    // Without a stock map (the online correction gives none) no line is short.
    const QSet<QString> manques =
        m_parametres.stocks ? articlesEnManque(panier(), *m_parametres.stocks) : QSet<QString>();
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString &cle = lignes.at(i).article.conditionnementId;
        RangeeLignePanier *rangee = m_rangees.take(cle);
        if (!rangee) {
            rangee = new RangeeLignePanier(cle, m_lignes);
            connect(rangee->retirer, &QToolButton::clicked, this, [this, cle] { retirerLigne(cle); });
            connect(rangee->moins, &QToolButton::clicked, this, [this, cle] { changerQuantite(cle, -1); });
            connect(rangee->plus, &QToolButton::clicked, this, [this, cle] { changerQuantite(cle, 1); });
            connect(rangee->prix->editeur(), &QLineEdit::textEdited, this, [this, cle](const QString &texte) {
                saisirPrix(cle, texte);
            });
        }
        gardees.insert(cle, rangee);
        m_colonneLignes->addWidget(rangee);
        dessinerLigne(l, i, *rangee, manques.contains(lignes.at(i).article.articleId));
        rangee->show();
    }
    // Rows of lines that left the cart; one of them may hold the button being clicked.
    for (RangeeLignePanier *partie : std::as_const(m_rangees)) {
        partie->hide();
        partie->deleteLater();
    }
    m_rangees = std::move(gardees);
}

void FeuillePanier::dessinerLigne(const L &l, qsizetype i, RangeeLignePanier &rangee, bool court)
{
    const Panier &p = panier();
    const LignePanier &ligne = p.lignes().at(i);
    const ArticleVente &a = ligne.article;
    const ThemeEntreprise &theme = themeCourant();
    const QColor accent = theme.primaire;
    const QString index = QString::number(i);

    const QList<Conditionnement> conditionnements = m_conditionnements.value(a.articleId);
    std::optional<QString> uniteBase;
    for (const Conditionnement &c : conditionnements) {
        if (c.estUniteBase) {
            uniteBase = c.nom;
            break;
        }
    }

    rangee.definirVignette(m_fournisseurs, a.photo, accent);
    rangee.nom->setText(a.nom);
    const std::optional<Decimal> stock = m_parametres.stocks && m_parametres.stocks->contains(a.articleId)
        ? std::optional<Decimal>(m_parametres.stocks->value(a.articleId))
        : std::nullopt;
    rangee.stock->setObjectName(QStringLiteral("stock_") + index);
    if (!a.stockable) {
        rangee.stock->setText(a.conditionnement);
        rangee.stock->show();
    } else if (stock) {
        const QString ligneStock = l.t(TexteCommun::stock) + Format::quantite(stock->texte()) + QLatin1Char(' ')
            + uniteBase.value_or(QString());
        rangee.stock->setText(ligneStock.trimmed());
        rangee.stock->show();
    } else {
        rangee.stock->hide();
    }
    rangee.manque->setObjectName(QStringLiteral("stockInsuffisant_") + index);
    rangee.manque->setText(l.t(TexteCommun::stockInsuffisant) + a.nom);
    rangee.manque->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.erreur)));
    rangee.manque->setVisible(court);

    rangee.montant->setObjectName(QStringLiteral("montantLigne_") + index);
    rangee.montant->setText(montant(p.montantLigne(i), p.devise()));
    rangee.montant->setStyleSheet(QStringLiteral("color: %1;").arg(css(accent)));
    rangee.retirer->setObjectName(QStringLiteral("retirerLigne_") + index);
    libellerBoutonIcone(rangee.retirer, l.t(u"Retirer du panier", u"Remove from cart", u"Ondoa kwenye kikapu"));
    teinterIconePanier(rangee.retirer, theme.texteSecondaire);

    // Packaging chips, made once the packagings are read; the row's packaging never changes (a new packaging is a
    // new row), so only the keys follow the index.
    if (conditionnements.size() > 1 && rangee.listePuces.size() != conditionnements.size()) {
        qDeleteAll(rangee.listePuces);
        rangee.listePuces.clear();
        for (const Conditionnement &c : conditionnements) {
            auto *puce = new Puce(QString(), rangee.puces);
            puce->setCheckable(true);
            puce->setProperty("conditionnement", c.id);
            const QString cle = rangee.cle;
            connect(puce, &Puce::clicked, this, [this, cle, c] { choisirConditionnement(cle, c); });
            rangee.flux->addWidget(puce);
            rangee.listePuces.append(puce);
        }
    }
    for (qsizetype k = 0; k < rangee.listePuces.size() && k < conditionnements.size(); ++k) {
        const Conditionnement &c = conditionnements.at(k);
        Puce *puce = rangee.listePuces.at(k);
        puce->setObjectName(QStringLiteral("cond_") + index + QLatin1Char('_') + c.id);
        puce->setText(c.nom + QLatin1Char(' ') + pointMedian + QLatin1Char(' ')
            + montant(c.prixVente.value_or(0), c.devisePrix.value_or(p.devise())));
        puce->setChecked(c.id == a.conditionnementId);
    }
    rangee.puces->setVisible(conditionnements.size() > 1);

    const bool prixModifiable = m_fournisseurs.droitsProvider().valeurOu({}).contains(QStringLiteral("modifier_prix"));
    rangee.prix->setVisible(prixModifiable);
    rangee.prixTexte->setVisible(!prixModifiable);
    if (prixModifiable) {
        QLineEdit *editeur = rangee.prix->editeur();
        editeur->setObjectName(QStringLiteral("prix_") + index);
        rangee.prix->definirLibelle(l.t(TexteCommun::prix) + QStringLiteral(" (") + p.devise() + QLatin1Char(')'));
        // The text being typed stays as it is while it reads as the line's price (or does not read yet).
        std::optional<std::int64_t> lu;
        try {
            lu = Format::lireMontant(editeur->text(), p.devise());
        } catch (const std::exception &) {
            lu.reset();
        }
        if (lu ? *lu != ligne.prixUnitaire : !editeur->hasFocus())
            editeur->setText(majeur(ligne.prixUnitaire, p.devise()));
        rangee.prixTexte->setObjectName(QString());
    } else {
        rangee.prix->editeur()->setObjectName(QString());
        rangee.prixTexte->setObjectName(QStringLiteral("prix_") + index);
        rangee.prixTexte->setText(montant(ligne.prixUnitaire, p.devise()));
    }
    rangee.moins->setObjectName(QStringLiteral("moins_") + index);
    rangee.plus->setObjectName(QStringLiteral("plus_") + index);
    libellerBoutonIcone(rangee.moins, l.t(texteDiminuerQuantite));
    libellerBoutonIcone(rangee.plus, l.t(texteAugmenterQuantite));
    for (QToolButton *b : { rangee.moins, rangee.plus }) {
        teinterIconePanier(b, accent);
        b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: %2px; background: %3; }")
                             .arg(css(accent, 0.5), QString::number((Hauteur::champ - 8) / 2), css(accent, 0.08)));
    }
    rangee.quantite->setObjectName(QStringLiteral("quantite_") + index);
    rangee.quantite->setText(Format::quantite(ligne.quantite.texte()));
}

void FeuillePanier::dessinerClient(const L &l)
{
    const QColor accent = themeCourant().primaire;
    m_avatarClient->setPixmap(Icones::pixmap(u"person", 22, accent, devicePixelRatioF()));
    m_avatarClient->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(css(accent, 0.12)));
    m_titreClient->setText(l.t(TexteCommun::client));
    m_nomClient->setText(m_client ? m_client->nom : l.t(TexteCommun::sansClient));
    m_chevron->setPixmap(Icones::pixmap(u"chevron_right", 22, themeCourant().texteSecondaire, devicePixelRatioF()));
}

void FeuillePanier::dessinerPaiements(const L &l)
{
    const Panier &p = panier();
    m_titrePaiements->setText(l.t(TexteCommun::paiements));
    m_reglements->reetiqueter(libellesReglements(l));
    const int choix = m_reglement == typeReglement::avance ? 1 : m_reglement == typeReglement::credit ? 2 : 0;
    if (m_reglements->choix() != choix) {
        const QSignalBlocker bloque(m_reglements);
        m_reglements->choisir(choix);
    }
    if (m_reglement == typeReglement::comptant)
        m_aide->setText(l.t(u"Le total est encaissé en espèces. Saisissez un montant seulement pour la monnaie ou un "
                            u"autre mode.",
            u"The total is paid in cash. Enter an amount only to compute change or use another method.",
            u"Jumla inalipwa taslimu. Weka kiasi ili kuhesabu chenji au njia nyingine tu."));
    else if (m_reglement == typeReglement::avance)
        m_aide->setText(l.t(u"Saisissez l'avance reçue ; le reste est mis au compte du client.",
            u"Enter the deposit received; the rest goes on the customer's account.",
            u"Weka malipo ya awali; kilichobaki kinaingia kwenye akaunti ya mteja."));
    else
        m_aide->setText(l.t(u"Rien n'est payé maintenant : tout est mis au compte du client.",
            u"Nothing is paid now: everything goes on the customer's account.",
            u"Hakuna kinacholipwa sasa: yote yanaingia kwenye akaunti ya mteja."));

    m_saisie->setVisible(m_reglement != typeReglement::credit);
    const QStringList devises = devisesPaiement();
    if (!devises.contains(m_devise))
        m_devise = p.devise();
    QList<std::pair<QString, QString>> puces;
    for (const QString &d : devises)
        puces.append({ QStringLiteral("devise_") + d, d });
    bool memes = m_devises->nombre() == puces.size();
    for (int k = 0; memes && k < puces.size(); ++k)
        memes = m_devises->puce(k)->objectName() == puces.at(k).first;
    {
        const QSignalBlocker bloque(m_devises);
        if (!memes)
            m_devises->definirPuces(puces);
        m_devises->choisir(static_cast<int>(devises.indexOf(m_devise)));
    }
    m_devises->setVisible(devises.size() > 1);
    remplirModesPaiement(m_modes, l, m_mode);
    m_montant->definirLibelle((m_reglement == typeReglement::comptant ? l.t(
                                   u"Reçu (pour la monnaie)", u"Received (for change)", u"Iliyopokelewa (kwa chenji)")
                                                                      : l.t(TexteCommun::montant))
        + QStringLiteral(" (") + m_devise + QLatin1Char(')'));
    m_ajouter->setText(l.t(TexteCommun::ajouter));
    m_payerReste->setText(l.t(u"Payer le reste", u"Pay the rest", u"Lipa kilichobaki"));

    const QList<Paiement> &paiements = p.paiements();
    while (m_rangeesPaiements.size() > paiements.size()) {
        RangeePaiementPanier *partie = m_rangeesPaiements.takeLast();
        partie->hide();
        partie->deleteLater();
    }
    const ThemeEntreprise &theme = themeCourant();
    for (qsizetype j = 0; j < paiements.size(); ++j) {
        if (j == m_rangeesPaiements.size()) {
            auto *rangee = new RangeePaiementPanier(m_paiements);
            m_colonnePaiements->addWidget(rangee);
            connect(rangee->retirer, &QToolButton::clicked, this, [this, j] { retirerPaiement(j); });
            m_rangeesPaiements.append(rangee);
        }
        RangeePaiementPanier *rangee = m_rangeesPaiements.at(j);
        const Paiement &paiement = paiements.at(j);
        rangee->setObjectName(QStringLiteral("paiement_") + QString::number(j));
        rangee->icone->setPixmap(Icones::pixmap(u"payments", 20, theme.texteSecondaire, devicePixelRatioF()));
        rangee->texte->setText(montant(paiement.montant, paiement.devise) + QLatin1Char(' ') + pointMedian
            + QLatin1Char(' ') + libelleModePaiement(l, paiement.mode));
        rangee->texte->setObjectName(QStringLiteral("paiementTexte_") + QString::number(j));
        rangee->retirer->setObjectName(QStringLiteral("retirerPaiement_") + QString::number(j));
        libellerBoutonIcone(rangee->retirer, l.t(u"Retirer le paiement", u"Remove the payment", u"Ondoa malipo"));
        teinterIconePanier(rangee->retirer, theme.texteSecondaire);
        rangee->show();
    }
    m_paiements->setVisible(!paiements.isEmpty());
}

void FeuillePanier::dessinerTotaux(const L &l)
{
    const Panier &p = panier();
    const ThemeEntreprise &theme = themeCourant();
    m_libelleTotal->setText(l.t(TexteCommun::total));
    m_total->setText(montant(p.total(), p.devise()));

    const std::optional<QString> seconde = deviseSecondaire();
    m_soit->hide();
    if (seconde && *seconde != p.devise()) {
        try {
            m_soit->setText(l.t(TexteCommun::soit) + Format::montant(p.equivalent(*seconde), *seconde));
            m_soit->show();
        } catch (const std::exception &e) {
            // Better no equivalent than a wrong one.
            qCWarning(lcPanier) << "équivalent non converti" << p.devise() << *seconde << e.what();
        }
    }

    // A payment in a currency the rate cannot convert leaves received, change and balance unknown: none is shown,
    // and the checkout reports the conversion error.
    std::optional<std::int64_t> recu, rendu, reste;
    try {
        recu = p.recu();
        rendu = p.rendu();
        reste = p.resteDu();
    } catch (const std::exception &e) {
        qCWarning(lcPanier) << "paiements non convertis" << e.what();
        recu.reset();
        rendu.reset();
        reste.reset();
    }
    m_ligneRecu->setVisible(recu && *recu > 0);
    if (recu)
        m_ligneRecu->definir(l.t(u"Reçu", u"Received", u"Imepokelewa"), montant(*recu, p.devise()), nullptr);
    m_bandeRendu->setVisible(rendu && *rendu > 0);
    if (rendu)
        m_bandeRendu->definir(l.t(TexteCommun::aRendre), montant(*rendu, p.devise()), &theme.rendu);
    m_bandeReste->setVisible(m_reglement != typeReglement::comptant && reste && *reste > 0);
    if (reste)
        m_bandeReste->definir(l.t(TexteCommun::resteDu), montant(*reste, p.devise()), &theme.resteDu);

    m_message->setText(m_erreur.value_or(QString()));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.erreur)));
    m_message->setVisible(m_erreur.has_value());

    m_encaisser->setText(m_parametres.libelleBouton.value_or(l.t(u"Encaisser", u"Checkout", u"Lipisha")));
    m_encaisser->definirCouleurs(couleursEntreprise(m_fournisseurs.sessionProvider().entreprise()));
    m_encaisser->setEnabled(!p.estVide());
}

void FeuillePanier::changerQuantite(const QString &conditionnementId, int pas)
{
    const qsizetype i = panier().indexConditionnement(conditionnementId);
    if (i < 0)
        return;
    panier().changerQuantite(i, panier().lignes().at(i).quantite + Decimal(pas));
    redessiner();
}

void FeuillePanier::retirerLigne(const QString &conditionnementId)
{
    panier().retirer(panier().indexConditionnement(conditionnementId));
    redessiner();
}

void FeuillePanier::choisirConditionnement(const QString &conditionnementId, const Conditionnement &conditionnement)
{
    const qsizetype i = panier().indexConditionnement(conditionnementId);
    if (i < 0)
        return;
    const ArticleVente &a = panier().lignes().at(i).article;
    ArticleVente variante = a;
    variante.conditionnementId = conditionnement.id;
    variante.conditionnement = conditionnement.nom;
    variante.prixVente = conditionnement.prixVente;
    variante.devisePrix = conditionnement.devisePrix;
    variante.facteur = conditionnement.facteur;
    try {
        panier().changerConditionnement(i, variante);
    } catch (...) {
        // The catalogue price cannot be converted: the cart is unchanged and the sheet says why.
        afficherErreur(std::current_exception(), "Conditionnement");
        return;
    }
    redessiner();
}

void FeuillePanier::saisirPrix(const QString &conditionnementId, const QString &texte)
{
    const qsizetype i = panier().indexConditionnement(conditionnementId);
    if (i < 0)
        return;
    std::optional<std::int64_t> prix;
    try {
        prix = Format::lireMontant(texte, panier().devise());
    } catch (const std::exception &e) {
        qCWarning(lcPanier) << "prix non lu" << panier().devise() << e.what();
    }
    if (!prix)
        return;
    panier().changerPrix(i, *prix);
    redessiner();
}

void FeuillePanier::choisirReglement(int index)
{
    static constexpr std::array reglements{ typeReglement::comptant, typeReglement::avance, typeReglement::credit };
    if (index < 0 || index >= static_cast<int>(reglements.size()))
        return;
    m_reglement = reglements.at(static_cast<std::size_t>(index));
    m_erreur.reset();
    redessiner();
}

void FeuillePanier::ajouterPaiement()
{
    std::optional<std::int64_t> valeur;
    try {
        valeur = Format::lireMontant(m_montant->texte(), m_devise);
    } catch (...) {
        afficherErreur(std::current_exception(), "Paiement");
        return;
    }
    if (!valeur || *valeur <= 0)
        return;
    panier().ajouterPaiement(*valeur, m_devise, m_mode);
    m_montant->definirTexte(QString());
    redessiner();
}

void FeuillePanier::payerLeReste()
{
    try {
        panier().payerLeReste(m_devise, m_mode);
    } catch (...) {
        afficherErreur(std::current_exception(), "Payer le reste");
        return;
    }
    redessiner();
}

void FeuillePanier::retirerPaiement(qsizetype index)
{
    panier().retirerPaiement(index);
    redessiner();
}

void FeuillePanier::afficherErreur(const std::exception_ptr &erreur, const char *action)
{
    const L *l = L::chercher(this);
    m_erreur = messageErreur(erreur, l ? l->t(textePasDeConnexion) : QString(), action);
    redessiner();
}

QCoro::Task<> FeuillePanier::chargerConditionnements()
{
    QStringList ids;
    if (m_parametres.panier) {
        for (const LignePanier &ligne : m_parametres.panier->lignes()) {
            if (!ids.contains(ligne.article.articleId))
                ids.append(ligne.article.articleId);
        }
    }
    if (ids.isEmpty()) {
        m_conditionnementsCharges = true;
        co_return;
    }
    QPointer<FeuillePanier> moi(this);
    std::vector<Conditionnement> lus;
    try {
        auto lecture = RequetesPanier(m_fournisseurs.baseProvider()).conditionnements(ids);
        lus = co_await std::move(lecture);
    } catch (const std::exception &e) {
        // Without them the sheet shows no packaging chips and no unit names; it still sells.
        qCWarning(lcPanier) << "conditionnements non lus" << e.what();
    }
    if (!moi)
        co_return;
    m_conditionnements = RequetesPanier::parArticle(lus);
    m_conditionnementsCharges = true;
    redessiner();
}

namespace
{

// The chooser's "new" action: the new customer's id, or nothing when the form was dismissed.
QCoro::Task<std::optional<QString>> idClientRapide(QWidget *contexte, Fournisseurs *fournisseurs)
{
    auto creation = creerClientRapide(contexte, fournisseurs);
    const std::optional<Client> client = co_await std::move(creation);
    if (!client)
        co_return std::nullopt;
    co_return client->id;
}

// How a customer's balance reads in the chooser, fixed when it opens.
struct LibellesClient {
    QString aJour;
    QString doit;
    QString devise; // the main currency, in which balances are kept
    QColor couleurAJour;
    QColor couleurDoit;
};

ElementTiers elementClient(const Client &c, const LibellesClient &libelles)
{
    const bool aJour = c.soldeDu < 1;
    return ElementTiers{ c.id,
        c.nom,
        c.telephone,
        aJour ? libelles.aJour : libelles.doit + montant(c.soldeDu, libelles.devise),
        aJour ? libelles.couleurAJour : libelles.couleurDoit };
}

// The customers that match a search typed in the chooser, read with the store's bounded search.
QCoro::Task<QList<ElementTiers>> clientsCherches(Base *base, QString texte, LibellesClient libelles)
{
    auto lecture = RequetesPanier(*base).clientsParNom(std::move(texte), clientsAuPlus);
    const std::vector<Client> clients = co_await std::move(lecture);
    QList<ElementTiers> elements;
    elements.reserve(qsizetype(clients.size()));
    for (const Client &c : clients)
        elements.append(elementClient(c, libelles));
    co_return elements;
}

} // namespace

QCoro::Task<> FeuillePanier::choisirClient()
{
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    QPointer<FeuillePanier> moi(this);
    Fournisseurs *fournisseurs = &m_fournisseurs;
    const RequetesPanier requetes(fournisseurs->baseProvider());
    try {
        auto lecture = requetes.clientsParNom(QString(), clientsAuPlus);
        const std::vector<Client> clients = co_await std::move(lecture);
        if (!moi)
            co_return;
        const L &l = L::of(this);
        QString principale = fournisseurs->sessionProvider().devisePrincipale();
        if (principale.isEmpty())
            principale = panier().devise();
        const ThemeEntreprise &theme = themeCourant();
        const LibellesClient libelles{
            l.t(TexteCommun::aJour), l.t(TexteCommun::doit), principale, theme.succes.texte, theme.danger.texte
        };
        ParametresChoixTiers p = ParametresChoixTiers::clients(l);
        for (const Client &c : clients)
            p.elements.append(elementClient(c, libelles));
        // The first rows are a page; every customer past it is reached by a search in the store.
        Base *base = &fournisseurs->baseProvider();
        p.chercher = [base, libelles](QString texte) {
            return clientsCherches(base, std::move(texte), libelles);
        };
        if (m_client)
            p.choisi = m_client->id;
        p.surNouveau = [fournisseurs](QWidget *contexte) {
            return idClientRapide(contexte, fournisseurs);
        };
        auto choix = choisirTiers(this, std::move(p));
        const std::optional<QString> reponse = co_await std::move(choix);
        if (!moi)
            co_return;
        if (reponse && reponse->isEmpty()) {
            m_client.reset();
        } else if (reponse) {
            auto lectureClient = requetes.client(*reponse);
            const std::optional<Client> client = co_await std::move(lectureClient);
            if (!moi)
                co_return;
            m_client = client;
        }
    } catch (...) {
        if (!moi)
            co_return;
        afficherErreur(std::current_exception(), "Choix du client");
    }
    action.liberer();
    redessiner();
}

QCoro::Task<> FeuillePanier::encaisser()
{
    if (m_occupe || !m_parametres.panier)
        co_return;
    Panier &p = panier();
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    Encaissement reglement = Encaissement::Pret;
    try {
        reglement = p.regler(m_reglement, m_client.has_value(), m_parametres.resteDeConversion, m_paiementsDeDepart);
    } catch (...) {
        afficherErreur(std::current_exception(), "Encaisser");
        co_return;
    }
    if (reglement == Encaissement::ClientRequis) {
        m_erreur = l->t(u"Choisissez un client pour une vente à crédit.",
            u"Choose a customer for a credit sale.",
            u"Chagua mteja kwa mauzo ya mkopo.");
        redessiner();
        co_return;
    }
    ActionOccupee action(this, m_occupe);
    m_erreur.reset();
    redessiner();

    // Everything the rest needs is copied here: the sheet may close (and be deleted) while the write runs, and a
    // recorded sale must still reach the opener.
    QPointer<FeuillePanier> moi(this);
    const QString sansConnexion = l->t(textePasDeConnexion);
    const std::optional<QString> clientId = m_client ? std::optional<QString>(m_client->id) : std::nullopt;
    std::exception_ptr erreur;
    if (modeEdition()) {
        const auto surValider = m_parametres.surValider;
        try {
            auto validation = surValider(p, clientId);
            co_await std::move(validation);
        } catch (...) {
            erreur = std::current_exception();
        }
        if (!moi)
            co_return;
        if (!erreur) {
            fermerFeuille();
            co_return;
        }
    } else {
        const auto surVente = m_parametres.surVente;
        const std::shared_ptr<Panier> panierPartage = m_parametres.panier;
        EcrituresLocales &ecritures = m_fournisseurs.ecrituresProvider();
        std::optional<VenteLocale> vente;
        try {
            auto enregistrement = ecritures.enregistrerVente(*panierPartage, m_parametres.agenceId, clientId);
            vente = co_await std::move(enregistrement);
        } catch (...) {
            erreur = std::current_exception();
        }
        if (vente) {
            if (moi)
                moi->fermerFeuille();
            if (surVente)
                surVente(std::move(*vente));
            co_return;
        }
        if (!moi)
            co_return;
    }
    action.liberer();
    m_erreur = messageErreur(erreur,
        sansConnexion,
        "Encaisser",
        { u"La vente n'a pas été enregistrée.", u"The sale was not recorded.", u"Mauzo hayajarekodiwa." });
    redessiner();
}

QCoro::Task<> FeuillePanier::annulerPanier()
{
    // While a checkout runs the cart may already be sold: emptying it then would hide a recorded sale.
    if (m_occupe || modeEdition())
        co_return;
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    const Panier &p = panier();
    auto *dialogue = new DialogueConfirmation(l->t(u"Annuler le panier ?", u"Cancel the cart?", u"Ghairi kikapu?"),
        l->t(u"Les %1 articles (%2) seront retirés du panier. Rien n'est enregistré ni vendu.",
             u"The %1 items (%2) will be removed from the cart. Nothing is saved or sold.",
             u"Bidhaa %1 (%2) zitaondolewa kwenye kikapu. Hakuna kinachohifadhiwa wala kuuzwa.")
            .arg(QString::number(p.lignes().size()), montant(p.total(), p.devise())),
        l->t(u"Non, garder le panier", u"No, keep the cart", u"Hapana, baki na kikapu"),
        l->t(u"Oui, vider le panier", u"Yes, empty the cart", u"Ndiyo, ondoa vyote"),
        true);
    dialogue->boutons()->action()->setObjectName(QStringLiteral("confirmerViderPanier"));
    QPointer<FeuillePanier> moi(this);
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    const std::optional<bool> reponse = co_await std::move(ouvert);
    if (!moi || !reponse.value_or(false) || m_occupe)
        co_return;
    panier().vider();
    fermerFeuille();
}

void FeuillePanier::fermerFeuille()
{
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this);
}
