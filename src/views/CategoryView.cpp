/*
 * Fetches a category's news page by page and keeps the rows in one list model. Sends go through
 * requestPage, which notes the index asked for; the answer reaches resultHTTP, where m_loadMore
 * decides from that index whether the rows replace the list or extend it. The view reports
 * scrolling and touches, which feed m_loadMore and m_pull and so lead to further sends. A place to
 * return to is kept until an answer has brought rows to look it up in.
 */
#include "CategoryView.h"

#include "AppServices.h"
#include "Components/BreakingNews.h"
#include "Components/PopupPair.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"
#include "feed/DecimalId.h"
#include "feed/FeedCycle.h"
#include "feed/FeedElementNames.h"
#include "feed/FeedListModel.h"
#include "feed/PullToRefresh.h"
#include "platform/Device.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString IdPath = u"Id"_s;

} // namespace

// The two lambdas given to m_loadMore use m_pull and m_request, which are set only in the body
// below, so neither may run before the body has made them.
CategoryView::CategoryView(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"CategoryView"_s, params, true), m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(shell.services().clock, shell.services().feeds,
                            *shell.sharedConstants(), *m_popups, {}, this)),
      m_breakingNews(new BreakingNews(shell, this)),
      m_loadMore(LoadMore::forCategoryNews([this](const QString &) { requestPage(true); },
                                           [this] { return hfIsLoading(); })),
      m_articleTransition(new SlideTransition(this)),
      m_categoryId(params.value(u"CategoryId"_s).toString()),
      m_categoryName(params.value(u"CategoryName"_s).toString())
{
    const SharedConstants &constants = *shell.sharedConstants();
    using Role = FeedListModel::Role;
    m_news = new FeedListModel(
        {{"Id", IdPath},
         {"headline", QString::fromLatin1(FeedElementNames::Headline)},
         {"date", QString::fromLatin1(FeedElementNames::PublishDate)},
         {"time", QString::fromLatin1(FeedElementNames::PublishTime)},
         {"hasVideo", QString::fromLatin1(FeedElementNames::HasVideo), Role::Kind::Flag},
         {"thumbnailUrl", u"Thumbnail"_s, Role::Kind::Picture, constants.NewsImagesLocation()}},
        this);
    m_request =
        m_cycle->addRequest({u"getCategoryNews.aspx"_s, HttpRequest::Method::Post,
                             FeedRequest::Concurrency::Last, SavedAnswers::Kind::CategoryNews},
                            {}, [this](const FeedElement &root) { resultHTTP(root); });
    // A refresh starts the list again from its first page.
    m_pull = new PullToRefresh(
        constants,
        [this] {
            // Reset before the send: requestPage takes its index from m_loadMore, so the other
            // order would ask for a later page again.
            m_loadMore.reset();
            Q_EMIT hfLastIndexChanged();
            CallService();
        },
        {}, this);
    // Only the action bar mode changes; direction and duration are read back from the transition
    // and handed in as they were.
    m_articleTransition->set(constants.ACTION_BAR_MODE_NONE, m_articleTransition->direction(),
                             m_articleTransition->duration());

    shell.services().device.setAutoOrients(true);
    shell.setWeatherStripVisible(false);
    shell.setImageBackVisible(true);
    // Comes last because requestPage uses both m_request and m_pull.
    requestPage(true);
}

CategoryView::~CategoryView() = default;

SavedAtLine *CategoryView::savedAtLine() const
{
    return m_cycle->savedAtLine();
}

const QString &CategoryView::hfIsLoading() const
{
    return m_pull->hfIsLoading();
}

void CategoryView::CallService()
{
    requestPage(false);
}

void CategoryView::requestPage(bool showMainLoader)
{
    // The index is fixed at the send. m_loadMore may be reset by a pull before the answer comes,
    // and resultHTTP has to judge the rows by the index they were asked with.
    m_sentIndex = hfLastIndex();
    // Raised before the send, so that hfIsLoading, which m_loadMore consults, already reads "1"
    // while the request is on its way.
    m_pull->setHfIsLoading(u"1"_s);
    m_request->setValues({{u"CategoryId"_s, m_categoryId}, {u"LastIndex"_s, m_sentIndex}});
    // Offline a category opens on its first page; later ones are not kept.
    m_request->setKept(m_sentIndex == u"0"_s);
    if (showMainLoader)
        m_cycle->load(m_request);
    else
        m_cycle->send(m_request);
}

void CategoryView::resultHTTP(const FeedElement &root)
{
    const QList<FeedElement> items = root.items(u"lstCategoryNews", u"news");
    if (m_loadMore.pageResult(m_sentIndex, int(items.size())) == LoadMore::Apply::Replace)
        m_news->replace(items);
    else
        m_news->append(items);
    m_pull->refreshApplied();
    Q_EMIT hfLastIndexChanged();
    // The place is taken out of the member before it is used, so the answer for a later page does
    // not move the list again.
    if (m_placeToRestore)
        goBackToPlace(*std::exchange(m_placeToRestore, std::nullopt));
}

void CategoryView::lstCategoryNewsMeasured(double position, double contentHeight, double viewHeight,
                                           bool atYEnd)
{
    m_loadMore.propertyChangeHandler({position, contentHeight, viewHeight, atYEnd});
}

void CategoryView::lstCategoryNewsDragging(bool dragging, double position)
{
    if (dragging) {
        m_placeToRestore.reset(); // the reader has taken the list
        m_pull->onChangeStart();
    } else {
        m_pull->onMouseStop(position);
    }
}

void CategoryView::lstCategoryNews_changeHandler(int row)
{
    // An id that is not one would reach the article request as it is.
    const std::optional<QString> newsId = DecimalId::plain(m_news->text(row, IdPath));
    // Without a plain decimal id the tap does nothing.
    if (!newsId)
        return;
    shell().push(u"DetailsView"_s, {{u"NewsId"_s, *newsId}}, *m_articleTransition);
}

// Works only if the view answers placeDue with placeRead while the signal is being emitted. The
// reset comes first so that a view that does not answer gives nullopt and not an earlier reading.
std::optional<ListPlace> CategoryView::place()
{
    m_place.reset();
    Q_EMIT placeDue();
    return m_place;
}

void CategoryView::placeRead(int row, double offsetInRow, double position)
{
    m_place = ListPlace::read(*m_news, IdPath, row, offsetInRow, position);
}

// Nothing scrolls here: the place waits for the next resultHTTP, and a drag before then drops it.
void CategoryView::restorePlace(const ListPlace &place)
{
    m_placeToRestore = place;
}

// A negative row means that offset is a position in the whole list; otherwise it is the offset
// within that row. With no way back found, the list stays where it is.
void CategoryView::goBackToPlace(const ListPlace &place)
{
    const auto back = place.returnIn(*m_news, IdPath);
    if (!back)
        return;
    if (back->row < 0)
        Q_EMIT scrollListTo(back->offset);
    else
        Q_EMIT scrollToRow(back->row, back->offset);
}

void CategoryView::leftStage()
{
    // An answer after the screen left has nothing to show in.
    m_cycle->stop();
}
