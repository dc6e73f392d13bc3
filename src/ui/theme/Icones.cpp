/*
 * Draws icons as font glyphs found by name and keeps the finished pictures in QPixmapCache. icone
 * asks pixmap for two densities; pixmap tries the cache first and, on a miss, resolves the name
 * through codePoint and paints the glyph. The font family and the name table share one static,
 * filled on the first call, so the GUI application object must exist by then.
 */
#include "ui/theme/Icones.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>

namespace
{

Q_LOGGING_CATEGORY(journalIcones, "zendaro.icones")

struct PoliceIcones {
    QString famille;
    QHash<QString, char32_t> codes;
};

// Loaded once, on first use: the font into the application's font database, the table from "name hex" lines.
const PoliceIcones &policeIcones()
{
    static const PoliceIcones chargee = [] {
        PoliceIcones p;
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/icones/MaterialIcons.ttf"));
        const QStringList familles = QFontDatabase::applicationFontFamilies(id);
        if (familles.isEmpty())
            qCWarning(journalIcones) << "police d'icônes introuvable dans les ressources";
        else
            p.famille = familles.first();
        QFile table(QStringLiteral(":/icones/codes.txt"));
        if (table.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lignes = table.readAll().split('\n');
            p.codes.reserve(lignes.size());
            for (const QByteArray &ligne : lignes) {
                const int espace = ligne.indexOf(' ');
                if (espace <= 0)
                    continue;
                bool ok = false;
                // "panier e8cc" is stored as name "panier" and code 0xE8CC; trimmed also drops a
                // trailing carriage return.
                const uint code = ligne.mid(espace + 1).trimmed().toUInt(&ok, 16);
                if (ok)
                    p.codes.insert(QString::fromLatin1(ligne.left(espace)), char32_t(code));
            }
        }
        return p;
    }();
    return chargee;
}

}

namespace Icones
{

char32_t codePoint(QStringView nom)
{
    const auto &codes = policeIcones().codes;
    const auto it = codes.constFind(nom.toString());
    if (it != codes.cend())
        return *it;
    // Remembers the names already reported, so that repaints do not log the same one again.
    static QSet<QString> signales;
    if (!signales.contains(nom.toString())) {
        signales.insert(nom.toString());
        qCWarning(journalIcones) << "icône inconnue:" << nom;
    }
    return 0;
}

QString famille()
{
    return policeIcones().famille;
}

QPixmap pixmap(QStringView nom, int taille, const QColor &couleur, qreal ratio)
{
    // Lists draw the same few icons on every card at every paint: each is drawn once.
    const QString cle = QStringLiteral("icone:%1:%2:%3:%4").arg(nom).arg(taille).arg(couleur.rgba()).arg(ratio);
    QPixmap image;
    if (QPixmapCache::find(cle, &image))
        return image;
    // Size 20 at ratio 2.0 allocates 40 by 40 pixels, while painting coordinates still run from 0
    // to 20.
    image = QPixmap(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const char32_t code = codePoint(nom);
    // The result is then a transparent picture of the requested size, not a null one, and it stays
    // out of the cache.
    if (code == 0 || policeIcones().famille.isEmpty())
        return image;
    QFont f(policeIcones().famille);
    f.setPixelSize(taille);
    f.setStyleStrategy(QFont::PreferAntialias);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(f);
    p.setPen(couleur);
    p.drawText(QRectF(0, 0, taille, taille), Qt::AlignCenter, QString::fromUcs4(&code, 1));
    // Painting ends before the pixmap is shared with the cache and the caller.
    p.end();
    QPixmapCache::insert(cle, image);
    return image;
}

QIcon icone(QStringView nom, int taille, const QColor &couleur)
{
    QIcon resultat;
    resultat.addPixmap(pixmap(nom, taille, couleur, 1.0));
    resultat.addPixmap(pixmap(nom, taille, couleur, 2.0));
    return resultat;
}

}
