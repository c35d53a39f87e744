#include "errors/U_Erro.h"

#include "data/RotinasBanco.h"
#include "errors/Segredos.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <memory>
#include <stdexcept>

TF_Erro* F_Erro = nullptr;

namespace erros {

QString textoInformacoesTecnicas(const QString& exibida, const QString& tecnica)
{
    const QString crlf = QStringLiteral("\r\n");
    const QStringList entradas = {
        QStringLiteral("****** Mensagem Exibida ******"),
        QString(exibida).replace(QLatin1Char('\n'), crlf),
        QString(),
        QStringLiteral("****** Mensagem Técnica ******"),
        tecnica,
    };
    QString texto;
    for (const QString& e : entradas) texto += e + crlf;
    return texto;
}

bool ehErroContabilizacao(const QString& mensagem)
{
    return mensagem.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive);
}

namespace sql {

QString mensagemErro()
{
    return QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual");
}

// The statements of the inconsistency path, each one line joined from its pieces.
QString gravaInconsistencia()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
           + QStringLiteral("END;");
}

QString zeraInconsistencia()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
           + QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
}

} // namespace sql

} // namespace erros

namespace {

const QColor kNavy(0, 0, 128);

// Line breaks of any kind as the message control keeps them (one per line).
QString linhasDoMemo(const QString& texto)
{
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    return texto.split(quebra).join(QLatin1Char('\n'));
}

// The background: white with a soft band along the left and a thin frame, since the
// window has no border of its own.
QPixmap fundo(const QSize& size)
{
    QPixmap p(size);
    p.fill(Qt::white);
    QPainter painter(&p);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, QColor(214, 226, 246));
    band.setColorAt(1, Qt::white);
    painter.fillRect(0, 0, 150, size.height(), band);
    painter.setPen(QColor(120, 140, 190));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return p;
}

void executa(const QString& sql)
{
    db::Query q(rotinas::kDataBase);
    q.addLine(sql);
    q.execSql();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(479, 208);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    imagemFundo = new QLabel(this);
    imagemFundo->setObjectName(QStringLiteral("Image1"));
    imagemFundo->setGeometry(0, 0, 479, 208);
    imagemFundo->setPixmap(fundo(imagemFundo->size()));

    icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("Image2"));
    icone->setGeometry(164, 14, 53, 57);
    icone->setAlignment(Qt::AlignCenter);
    icone->setAttribute(Qt::WA_TranslucentBackground);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    textoMensagem = new QPlainTextEdit(this);
    textoMensagem->setObjectName(QStringLiteral("Memo1"));
    textoMensagem->setGeometry(159, 71, 305, 90);
    textoMensagem->setReadOnly(true);
    textoMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textoMensagem->setFrameShape(QFrame::NoFrame);
    textoMensagem->setFocusPolicy(Qt::StrongFocus);
    QPalette memo = textoMensagem->palette();
    memo.setColor(QPalette::Text, kNavy);
    memo.setColor(QPalette::Base, Qt::white);
    textoMensagem->setPalette(memo);
    textoMensagem->setPlainText(QString()); // one empty line

    botaoOk = new QToolButton(this);
    botaoOk->setObjectName(QStringLiteral("SpeedButton1"));
    botaoOk->setGeometry(270, 169, 100, 25);
    botaoOk->setAutoRaise(true);
    botaoOk->setCursor(Qt::PointingHandCursor);
    botaoOk->setFocusPolicy(Qt::NoFocus);
    QFont bold = botaoOk->font();
    bold.setBold(true);
    botaoOk->setFont(bold);
    QPalette button = botaoOk->palette();
    button.setColor(QPalette::ButtonText, kNavy);
    botaoOk->setPalette(button);
    ui::connect(botaoOk, &QToolButton::clicked, this, [this] { SpeedButton1Click(botaoOk); });

    menuMensagem = new QMenu(this);
    menuMensagem->setObjectName(QStringLiteral("PopupMenu1"));
    itemCopiarInformacoes = menuMensagem->addAction(QString());
    itemCopiarInformacoes->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    itemFechar = menuMensagem->addAction(QString());
    itemFechar->setObjectName(QStringLiteral("Fechar1"));
    itemFechar->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The menu belongs to the message, which has the focus: Enter there closes the window.
    itemFechar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    textoMensagem->addAction(itemFechar);
    textoMensagem->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(textoMensagem, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { menuMensagem->popup(textoMensagem->viewport()->mapToGlobal(pos)); });
    ui::connect(itemCopiarInformacoes, &QAction::triggered, this,
                [this] { Copiarinformaestcnicas1Click(itemCopiarInformacoes); });
    ui::connect(itemFechar, &QAction::triggered, this, [this] { SpeedButton1Click(itemFechar); });

    setFocusProxy(textoMensagem);
    retranslateUi();
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    botaoOk->setText(tr("&OK"));
    itemCopiarInformacoes->setText(tr("Copiar informações técnicas"));
    itemFechar->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) ui::guard([this] { retranslateUi(); });
    QDialog::changeEvent(event);
}

void TF_Erro::Translate(QObject*, const std::exception& error)
{
    const QString bruta = ui::errorText(error);
    if (erros::ehErroContabilizacao(bruta)) {
        ProcessaInconsistencias();
        return;
    }
    // Passwords never travel on: not to the server, not to the screen, not to the clipboard.
    const QStringList segredos = erros::segredosConhecidos();
    sMensagemTecnica = erros::removeSegredos(bruta, segredos);

    QString mensagem;
    {
        auto q = std::make_unique<db::Query>(rotinas::kDataBase);
        q->addLine(erros::sql::mensagemErro());
        q->param(QStringLiteral("1")).setString(sMensagemTecnica);
        q->open();
        mensagem = q->fieldByName(QStringLiteral("mensagem")).asString();
    }
    textoMensagem->setPlainText(linhasDoMemo(erros::removeSegredos(mensagem, segredos)));
    textoMensagem->moveCursor(QTextCursor::Start);

    centraNaTela();
    show();
    raise();
    activateWindow(); // the message takes the keys (Enter closes) at once
    textoMensagem->setFocus();
    exec();
}

void TF_Erro::centraNaTela()
{
    const QWidget* ativa = QApplication::activeWindow();
    QScreen* tela = ativa && ativa != this ? ativa->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    QRect r = rect();
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
}

void TF_Erro::SpeedButton1Click(QObject*) { done(QDialog::Accepted); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*)
{
    QGuiApplication::clipboard()->setText(erros::textoInformacoesTecnicas(textoMensagem->toPlainText(), sMensagemTecnica));
}

void TF_Erro::setMostraInconsistencias(std::function<void()> mostra) { mostraInconsistencias_ = std::move(mostra); }

void TF_Erro::ProcessaInconsistencias()
{
    executa(erros::sql::gravaInconsistencia());
    std::exception_ptr falha;
    try {
        if (!mostraInconsistencias_)
            throw std::logic_error("A janela de inconsistências da contabilização não foi instalada.");
        mostraInconsistencias_();
    } catch (...) {
        falha = std::current_exception();
    }
    executa(erros::sql::zeraInconsistencia());
    if (falha) std::rethrow_exception(falha);
}

void InstalaTranslate()
{
    ui::setErrorHandler([](const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(nullptr, error);
        else
            ui::showErrorBox(error);
    });
}
