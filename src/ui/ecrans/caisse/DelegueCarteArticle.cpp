#include "ui/ecrans/caisse/DelegueCarteArticle.h"

#include <QPainter>
#include <QPainterPath>
#include <exception>

#include "domaine/Decimal.h"
#include "domaine/Format.h"
#include "donnees/base/ArticleCaisse.h"
#include "ui/ModeleListeVivante.h"
#include "ui/MontantAffiche.h"
#include "ui/ecrans/produits/PhotosCartes.h"
#include "ui/ecrans/produits/Vignette.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/Icones.h"

namespace
{

using ModeleArticles = ModeleListeVivante<ArticleCaisse, QString>;

constexpr int tailleUnites = 32;
constexpr int rayonPhoto = 10;

}

DelegueCarteArticle::DelegueCarteArticle(ChargeurImages &chargeur, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_photos(new PhotosCartes(chargeur, [this] { return m_code; }, 0, this))
{
    connect(m_photos, &PhotosCartes::arrivee, this, &DelegueCarteArticle::photoChargee);
}

DelegueCarteArticle::~DelegueCarteArticle() = default;

void DelegueCarteArticle::definirSession(const QString &codeEntreprise, const QString &devisePrincipale)
{
    m_code = codeEntreprise;
    m_devisePrincipale = devisePrincipale;
}

void DelegueCarteArticle::definirLibelles(QString stock, QString rupture)
{
    m_libelleStock = std::move(stock);
    m_libelleRupture = std::move(rupture);
}

QRect DelegueCarteArticle::zoneCarte(const QRect &cellule)
{
    return cellule.adjusted(ecart / 2, ecart / 2, -ecart / 2, -ecart / 2);
}

QRect DelegueCarteArticle::zoneUnites(const QRect &cellule)
{
    const QRect carte = zoneCarte(cellule);
    return QRect(carte.right() - Espace::s - tailleUnites + 1, carte.top() + Espace::s, tailleUnites, tailleUnites);
}

QString DelegueCarteArticle::textePrix(const ArticleCaisse &article) const
{
    const Conditionnement &base = article.conditionnementBase;
    return montantAffiche(base.prixVente.value_or(0), base.devisePrix.value_or(m_devisePrincipale));
}

QString DelegueCarteArticle::texteStock(
    const ArticleCaisse &article, const QString &libelleStock, const QString &libelleRupture, bool *rupture)
{
    if (rupture)
        *rupture = false;
    if (article.article.nature == u"service")
        return {};
    const QString texte = article.stock.value_or(QStringLiteral("0"));
    const std::optional<Decimal> quantite = Decimal::lire(texte);
    if (!quantite || quantite->signe() <= 0) {
        if (rupture)
            *rupture = true;
        return libelleRupture;
    }
    return libelleStock + Format::quantite(texte);
}

QSize DelegueCarteArticle::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(180, qRound(180 / 1.15));
}

void DelegueCarteArticle::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *modele = dynamic_cast<const ModeleArticles *>(index.model());
    if (!modele || index.row() < 0 || index.row() >= int(modele->lignes().size()))
        return;
    painter->save();
    // A paint is reached from the event loop: nothing may leave it.
    try {
        peindre(*painter, option, modele->ligne(index.row()));
    } catch (const std::exception &e) {
        qWarning("Carte d'article : %s", e.what());
    }
    painter->restore();
}

void DelegueCarteArticle::peindre(QPainter &p, const QStyleOptionViewItem &option, const ArticleCaisse &article) const
{
    const ThemeEntreprise &theme = themeCourant();
    p.setRenderHint(QPainter::Antialiasing);
    const QRect carte = zoneCarte(option.rect);
    const bool survol = option.state & QStyle::State_MouseOver;
    p.setPen(QPen(survol ? theme.primaire : theme.bordure, 1));
    p.setBrush(theme.surface);
    p.drawRoundedRect(QRectF(carte).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);

    const QRect interieur = carte.adjusted(Espace::m, Espace::m, -Espace::m, -Espace::m);
    const QFont police = option.font;
    const QFont policeNom = ::police(police, Typo::Corps, QFont::DemiBold);
    const QFont policePrix = ::police(police, Typo::Corps, QFont::Bold);
    const QFont policeStock = ::police(police, Typo::Legende);
    const QFontMetrics mNom(policeNom);
    const QFontMetrics mPrix(policePrix);
    const QFontMetrics mStock(policeStock);

    const bool autres = !article.autresConditionnements.empty();
    bool rupture = false;
    const QString stock = texteStock(article, m_libelleStock, m_libelleRupture, &rupture);
    const int largeurNom = interieur.width();
    const QStringList nom = Dessin::lignesCoupees(article.article.nom, policeNom, qMax(1, largeurNom), 2);

    // From the bottom up: stock, price, name; the photo takes what is left at the top.
    int bas = interieur.bottom() + 1;
    if (!stock.isEmpty()) {
        p.setFont(policeStock);
        p.setPen(rupture ? theme.erreur : theme.texteSecondaire);
        const QRect zone(interieur.left(), bas - mStock.height(), interieur.width(), mStock.height());
        p.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter, mStock.elidedText(stock, Qt::ElideRight, zone.width()));
        bas = zone.top() - 2;
    }
    p.setFont(policePrix);
    p.setPen(theme.texte);
    const QRect zonePrix(interieur.left(), bas - mPrix.height(), interieur.width(), mPrix.height());
    p.drawText(zonePrix, Qt::AlignLeft | Qt::AlignVCenter, mPrix.elidedText(textePrix(article), Qt::ElideRight, zonePrix.width()));
    bas = zonePrix.top() - Espace::xs;

    const int hauteurNom = mNom.height() * int(nom.size());
    // The picture takes what is left above the name; without a photo, the tinted square of the article thumbnail,
    // so that every card has its picture and its name at the same height.
    const QRect zonePhoto(interieur.left(), interieur.top(), interieur.width(),
        qMax(0, bas - hauteurNom - Espace::xs - interieur.top()));
    const DelegueProduit::EtatPhoto etat =
        zonePhoto.height() > 8 ? m_photos->etat(article.article.photo) : DelegueProduit::SansPhoto;
    if (zonePhoto.height() > 8 && etat == DelegueProduit::SansPhoto) {
        Vignette::peindreSansPhoto(p, QRectF(zonePhoto), rayonPhoto, 0.10,
            qBound(16, qMin(zonePhoto.width(), zonePhoto.height()) / 2, 48));
    } else if (zonePhoto.height() > 8) {
        QPainterPath chemin;
        chemin.addRoundedRect(QRectF(zonePhoto), rayonPhoto, rayonPhoto);
        p.save();
        p.setClipPath(chemin);
        const QPixmap photo = m_photos->couverture(
            *article.article.photo, zonePhoto.size(), p.device() ? p.device()->devicePixelRatioF() : 1.0);
        if (!photo.isNull()) {
            p.drawPixmap(zonePhoto.topLeft(), photo);
        } else {
            p.fillRect(zonePhoto, theme.surfaceConteneurPlusHaute);
            if (etat == DelegueProduit::PhotoEnEchec)
                p.drawPixmap(QRect(zonePhoto.center() - QPoint(12, 12), QSize(24, 24)),
                    Icones::pixmap(u"hide_image", 24, theme.texteSecondaire));
        }
        p.restore();
    }
    int haut = bas - hauteurNom;
    p.setFont(policeNom);
    p.setPen(theme.texte);
    for (const QString &ligne : nom) {
        p.drawText(QRect(interieur.left(), haut, largeurNom, mNom.height()), Qt::AlignLeft | Qt::AlignVCenter, ligne);
        haut += mNom.height();
    }

    if (autres) {
        const QRect bouton = zoneUnites(option.rect);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.surface);
        p.drawEllipse(bouton);
        p.drawPixmap(bouton.adjusted(6, 6, -6, -6), Icones::pixmap(u"layers", 20, theme.primaire));
    }
}
