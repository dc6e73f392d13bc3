// The application's entry point: builds the root view the engine shows.
#include <QLabel>
#include <QStringList>
#include <QWidget>

QWidget *zendaroCreerVueRacine(const QStringList &)
{
    auto *racine = new QLabel(QStringLiteral("Zendaro"));
    racine->setObjectName(QStringLiteral("racine"));
    racine->setAlignment(Qt::AlignCenter);
    racine->setWindowTitle(QStringLiteral("Zendaro"));
    return racine;
}
