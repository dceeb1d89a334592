/*
 * Builds a made-up Arabic news site in memory: articles, breaking news, menu, videos and weather,
 * all derived from fixed tables, arithmetic on ids and a fixed clock. The constructor runs the
 * build steps once, and the query methods only read what they left. Articles and videos sit in two
 * lists, each with a hash from id to list position beside it, and lookups hand out pointers into
 * those lists, so a pointer holds only while the list stays unchanged. Breaking news copies ids
 * and titles out of the finished article list and has to be built after it. Articles and videos
 * share one hash of VOD titles.
 */
#include "SampleContent.h"

#include <QDateTime>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Headlines of a category: its fixed headlines first, then lead and tail
// phrases combined so that every pair occurs once before any repeats.
struct HeadlineTable
{
    int categoryId = 0;
    // Number of articles the category gets in one round of the shuffled sequence built by
    // buildNews().
    int count = 0;
    // May be empty only if leads and tails are filled, and leads needs tails: headline() takes
    // remainders by the sizes of these lists, so an empty one in use would divide by zero.
    QStringList fixed;
    QStringList leads;
    QStringList tails;

    // Maps the running number k, 0 or more, of an article within its category to a title. The same
    // k gives the same title, so the caller has to count per category.
    QString headline(int k) const
    {
        // A category of fixed headlines only repeats them in a long sequence.
        if (k < fixed.size() || leads.isEmpty())
            return fixed.at(k % fixed.size());
        const int j = k - int(fixed.size());
        const int lead = j % int(leads.size());
        // Within one pass over the leads the tail moves along with the lead, and each further pass
        // shifts it by one, so a lead meets all tails in tails.size() passes. Category 21 has 1
        // fixed headline, 8 leads and 7 tails: k = 10 gives j = 9, lead 9 % 8 = 1 and tail (1 + 1)
        // % 7 = 2.
        const int tail = (j / int(leads.size()) + lead) % int(tails.size());
        return leads.at(lead) + u' ' + tails.at(tail);
    }
};

QList<HeadlineTable> newsTables()
{
    // Each count stays within fixed + leads × tails, so no title repeats inside a category during
    // one round: category 31 has 30 articles for 1 + 6 × 5 = 31 headlines. Keep this when changing
    // a count or a list. The menu's categories 7 and 23 have no table here and therefore no
    // articles.
    return {
        {1,
         120,
         {u"افتتاح محطة مترو جديدة على الخط M2"_s},
         {u"افتتاح مستشفى تخصصي جديد"_s, u"إطلاق حملة وطنية للتشجير"_s,
          u"تدشين مشروع الطريق الدائري"_s, u"بدء أعمال صيانة شبكة المياه"_s,
          u"انطلاق مهرجان الربيع السنوي"_s, u"توزيع منح دراسية على الطلاب المتفوقين"_s,
          u"افتتاح مكتبة عامة حديثة"_s, u"إعلان خطة لتطوير النقل العام"_s,
          u"تكريم المعلمين المتميزين"_s, u"فتح باب التسجيل في برنامج التدريب المهني"_s,
          u"افتتاح حديقة عامة"_s},
         {u"في العاصمة"_s, u"في المحافظة الشمالية"_s, u"بمشاركة واسعة من الأهالي"_s,
          u"بحضور وزير الشؤون البلدية"_s, u"ضمن خطة التنمية المحلية"_s,
          u"وسط إقبال كبير من المواطنين"_s, u"بتكلفة تتجاوز 40 مليون دينار"_s,
          u"خلال الأسبوع المقبل"_s, u"في المدن الساحلية"_s, u"بالتعاون مع القطاع الخاص"_s,
          u"قبل نهاية العام الحالي"_s}},
        {21,
         50,
         {u"قمة G20 تناقش أزمة المناخ بمشاركة 19 دولة"_s},
         {u"وزراء الخارجية العرب يبحثون"_s, u"قمة إقليمية تناقش"_s, u"الجامعة العربية تبحث"_s,
          u"اجتماع طارئ يتناول"_s, u"وفود حكومية تستعرض"_s, u"مؤتمر دولي في عمّان يناقش"_s,
          u"مباحثات ثنائية تتناول"_s, u"لجنة وزارية تدرس"_s},
         {u"تعزيز التعاون الاقتصادي بين دول المنطقة"_s, u"ملف المياه والأمن الغذائي"_s,
          u"جهود إعادة الإعمار"_s, u"مشاريع الربط الكهربائي الإقليمي"_s,
          u"أوضاع اللاجئين والنازحين"_s, u"تسهيل حركة التجارة عبر الحدود"_s,
          u"خطة مشتركة لمواجهة التغير المناخي"_s}},
        {22,
         10,
         {},
         {u"الاتحاد الأوروبي يعلن"_s, u"واشنطن تكشف عن"_s, u"البرلمان الأوروبي يقر"_s,
          u"كندا تعلن"_s},
         {u"حزمة جديدة لدعم الطاقة المتجددة"_s, u"خطة لخفض معدلات التضخم"_s,
          u"قواعد جديدة لتنظيم الذكاء الاصطناعي"_s}},
        {31,
         30,
         {u"ارتفاع مؤشر NASDAQ بنسبة 2.5%"_s},
         {u"مؤشر البورصة الرئيسي"_s, u"قطاع البنوك"_s, u"مؤشر S&P 500"_s, u"قطاع الاتصالات"_s,
          u"سوق السندات"_s, u"مؤشر Dow Jones"_s},
         {u"يرتفع في ختام تعاملات الأسبوع"_s, u"يتراجع وسط مخاوف من الركود"_s,
          u"يسجل أعلى مستوى منذ 2021"_s, u"يستقر بعد جلسة متقلبة"_s, u"يحقق مكاسب بنسبة 1.8%"_s}},
        {32,
         20,
         {u"سعر خام Brent يصل إلى 85 دولارا للبرميل"_s},
         {u"أسعار النفط"_s, u"أسعار الغاز الطبيعي"_s, u"صادرات الطاقة"_s, u"أسعار خام Brent"_s,
          u"عقود الوقود الآجلة"_s},
         {u"ترتفع مع تراجع المخزونات"_s, u"تنخفض بعد قرار أوبك+"_s, u"تستقر قرب 80 دولارا"_s,
          u"تسجل مكاسب أسبوعية"_s}},
        {41,
         60,
         {u"منتخب مصر يتأهل إلى كأس العالم FIFA 2026"_s},
         {u"المنتخب الوطني"_s, u"نادي الهلال"_s, u"فريق الأهلي"_s, u"نادي الوحدة"_s,
          u"فريق الشباب"_s, u"نادي النصر"_s, u"فريق الاتحاد"_s, u"نادي الفيصلي"_s},
         {u"يفوز 2-1 في الجولة الافتتاحية"_s, u"يتعادل سلبيا مع منافسه"_s,
          u"يتأهل إلى نصف النهائي"_s, u"يتعاقد مع مدرب جديد"_s, u"يستعد لمواجهة قوية في الدوري"_s,
          u"يحسم الديربي بهدف قاتل"_s, u"يعلن قائمة اللاعبين لبطولة الخليج"_s,
          u"يتصدر جدول الترتيب بفارق 3 نقاط"_s}},
        {42,
         20,
         {},
         {u"بطل التنس"_s, u"منتخب كرة السلة"_s, u"العداء الأولمبي"_s, u"فريق كرة اليد"_s,
          u"بطل السباحة"_s},
         {u"يحرز الميدالية الذهبية"_s, u"يتأهل إلى الأدوار النهائية"_s,
          u"يحطم الرقم القياسي العربي"_s, u"يستعد لبطولة العالم 2025"_s}},
        {5,
         40,
         {u"إطلاق هاتف Galaxy S25 في الأسواق العربية"_s,
          u"ChatGPT وGemini يتنافسان على سوق الذكاء الاصطناعي"_s,
          u"تحديث Windows 11 الجديد يصل إلى 500 مليون جهاز"_s},
         {u"شركة Google"_s, u"شركة Apple"_s, u"شركة Samsung"_s, u"منصة YouTube"_s,
          u"شركة Microsoft"_s, u"شركة ناشئة عربية"_s, u"منصة TikTok"_s, u"شركة Huawei"_s},
         {u"تطلق تحديثا جديدا لنظام التشغيل"_s, u"تكشف عن جهاز بشاشة قابلة للطي"_s,
          u"تستثمر 2 مليار دولار في الذكاء الاصطناعي"_s, u"تعلن دعم اللغة العربية في خدماتها"_s,
          u"تفتتح مركزا إقليميا للبيانات"_s}},
        {6,
         10,
         {u"دراسة حديثة تكشف فوائد المشي اليومي لصحة القلب"_s,
          u"أطباء يحذرون من الإفراط في استخدام المضادات الحيوية"_s,
          u"وزارة الصحة تطلق حملة للتطعيم ضد الإنفلونزا"_s,
          u"منظمة WHO تحذر من موجة إنفلونزا جديدة"_s,
          u"باحثون عرب يطورون اختبارا سريعا للكشف عن السكري"_s,
          u"نصائح غذائية للحفاظ على الصحة في فصل الصيف"_s,
          u"افتتاح أول مركز متخصص لعلاج اضطرابات النوم"_s,
          u"النوم 7 ساعات يوميا يقلل خطر الإصابة بالاكتئاب"_s,
          u"تقنية جديدة لزراعة القرنية تعيد البصر لمئات المرضى"_s,
          u"خبراء: شرب الماء بانتظام يحسن التركيز"_s},
         {},
         {}},
        {8,
         60,
         {},
         {u"معرض للصور الفوتوغرافية"_s, u"مهرجان للأكلات الشعبية"_s, u"أمسية شعرية"_s,
          u"عرض مسرحي للأطفال"_s, u"سوق للحرف اليدوية"_s, u"حفل موسيقي"_s, u"ماراثون خيري"_s,
          u"مسابقة لحفظ التراث"_s},
         {u"في المدينة القديمة"_s, u"على شاطئ البحر"_s, u"بمشاركة 30 فنانا"_s,
          u"احتفاء بالتراث العربي"_s, u"في نهاية الأسبوع"_s, u"بحضور جماهيري لافت"_s,
          u"في دار الأوبرا"_s, u"لدعم الأسر المنتجة"_s}},
    };
}

const QStringList &monthNames()
{
    static const QStringList names{u"يناير"_s,  u"فبراير"_s, u"مارس"_s,   u"أبريل"_s,
                                   u"مايو"_s,   u"يونيو"_s,  u"يوليو"_s,  u"أغسطس"_s,
                                   u"سبتمبر"_s, u"أكتوبر"_s, u"نوفمبر"_s, u"ديسمبر"_s};
    return names;
}

// Gives day, month name and year without leading zeros. The moment must be valid, since an invalid
// date has month 0 and would index the month names at -1.
QString arabicDate(const QDateTime &moment)
{
    const QDate day = moment.date();
    return QString::number(day.day()) + u' ' + monthNames().at(day.month() - 1) + u' ' +
           QString::number(day.year());
}

QString clockTime(const QDateTime &moment)
{
    return moment.time().toString(u"HH:mm"_s);
}

// A fixed "now" keeps every run of the server identical.
QDateTime siteNow()
{
    // UTC keeps dates and times independent of the host's time zone. buildCities() writes its
    // forecast days and update time out by hand, so they have to move together with this moment.
    return QDateTime(QDate(2025, 3, 14), QTime(18, 30), Qt::UTC);
}

// Small deterministic generator; std::shuffle's algorithm differs between
// standard libraries, so the order of the news would too.
struct XorShift
{
    // Must start non-zero: shifts and XORs of 0 give 0 again, and the generator would return
    // nothing else.
    quint32 state;
    quint32 next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Derives an 11-character id from the numeric id alone, so an article or video keeps it between
// runs without a stored table.
QString youtubeIdFor(int id)
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // Unsigned arithmetic wraps around, which is well defined here. The added 1 gives id 0 a
    // non-zero start, and the multiplication sets neighbouring ids far apart.
    XorShift rng{quint32(id) * 2654435761u + 1u};
    QString result;
    // The alphabet has 64 characters, so the remainder covers indexes 0 to 63 and does not reach
    // the terminating null.
    for (int i = 0; i < 11; ++i)
        result += QLatin1Char(alphabet[rng.next() % 64]);
    return result;
}

const QStringList &datelines()
{
    static const QStringList cities{u"عمّان"_s, u"الرياض"_s, u"القاهرة"_s,
                                    u"دبي"_s,  u"بيروت"_s,  u"الرباط"_s};
    return cities;
}

const QStringList &leadClauses()
{
    static const QStringList clauses{
        u"في خطوة لاقت ترحيبا واسعا من المتابعين."_s,
        u"وفق ما أعلنته الجهات المعنية في بيان رسمي صدر صباح اليوم."_s,
        u"بحسب ما أفاد به مراسلنا من موقع الحدث."_s,
        u"وذلك في إطار سلسلة من الإجراءات التي أعلن عنها مؤخرا."_s,
        u"وسط اهتمام إعلامي لافت ومتابعة واسعة على منصات التواصل."_s,
    };
    return clauses;
}

// Entries here and in the neighbouring lists are picked by id modulo the list size, so adding or
// reordering lines changes the text of existing articles and videos.
const QStringList &bodySentences()
{
    static const QStringList sentences{
        u"وأوضح المسؤولون أن الخطوة تأتي في إطار جهود متواصلة لتحسين الخدمات المقدمة للمواطنين."_s,
        u"وأشار التقرير إلى أن النتائج الأولية تبعث على التفاؤل، مع توقعات بتحسن ملموس خلال الأشهر المقبلة."_s,
        u"ومن المنتظر أن تعلن الجهات المعنية مزيدا من التفاصيل في مؤتمر صحفي يعقد لاحقا."_s,
        u"ولقيت الخطوة ترحيبا واسعا على منصات التواصل الاجتماعي، حيث تداول المستخدمون صورا ومقاطع من الحدث."_s,
        u"ويرى خبراء أن هذه التطورات ستنعكس إيجابا على حركة الاقتصاد المحلي."_s,
        u"وتشير الأرقام الرسمية إلى نمو بنسبة 4.2% مقارنة بالفترة نفسها من العام الماضي."_s,
        u"وفي تصريح خاص، قال أحد المشاركين إن التجربة كانت مميزة وتستحق التكرار."_s,
        u"وتأتي هذه الأخبار بعد أسابيع من النقاشات بين الأطراف المعنية."_s,
    };
    return sentences;
}

const QStringList &quotes()
{
    static const QStringList lines{
        u"وقال المتحدث الرسمي: «نعمل وفق جدول زمني واضح، وسنطلع الجمهور على كل جديد»."_s,
        u"وأكدت مصادر مطلعة أن المرحلة الثانية ستبدأ مطلع الشهر المقبل."_s,
        u"وختم البيان بالتأكيد على أهمية الشراكة بين المؤسسات الرسمية والمجتمع."_s,
        u"ونقلت وسائل إعلام محلية عن شهود عيان أن الأجواء كانت هادئة ومنظمة."_s,
    };
    return lines;
}

const QStringList &sources()
{
    static const QStringList names{u"وكالات الأنباء"_s,  u"المحرر المحلي"_s, u"قسم الاقتصاد"_s,
                                   u"مراسلنا في عمّان"_s, u"فريق التحرير"_s,  u"القسم الرياضي"_s};
    return names;
}

// Composes a body of three or four paragraphs purely from the id: dateline with title and lead
// clause, two pool sentences, a quote and, for even ids, one more sentence. The id must not be
// negative, because the remainders serve as list indexes.
QStringList paragraphsFor(const QString &title, int id)
{
    const QStringList &pool = bodySentences();
    const int first = id % int(pool.size());
    // The second sentence depends on id / 8, so articles that share the first one still differ.
    // The two picks can meet: id 1420 gives 1420 % 8 = 4 and (177 + 3) % 8 = 4, and the check
    // below moves the second on to 5.
    int second = (id / int(pool.size()) + 3) % int(pool.size());
    if (second == first)
        second = (second + 1) % int(pool.size());
    QStringList result{
        datelines().at(id % datelines().size()) + u" - " + title + u"، " +
            leadClauses().at(id % leadClauses().size()),
        pool.at(first) + u' ' + pool.at(second),
        quotes().at(id % quotes().size()),
    };
    // An offset of 5 in a pool of 8 cannot hit the first sentence again. Id 1420 gets sentence
    // 1425 % 8 = 1.
    if (id % 2 == 0)
        result.append(pool.at((id + 5) % int(pool.size())));
    return result;
}

} // namespace

// Needs at least 15 articles, because buildBreakingNews() reads index 14 of the list. The build
// steps append to empty members and are meant to run once each.
SampleContent::SampleContent(int latestNewsCount)
{
    // Fills the names and parents that categoryName() and categoryNews() look up later; the other
    // build steps do not read them.
    buildMenu();
    buildNews(latestNewsCount);
    buildBreakingNews();
    buildVideos();
    buildCities();
}

void SampleContent::buildMenu()
{
    m_menu = {
        {0, u"الرئيسية"_s, {}},
        {1, u"محليات"_s, {}},
        {2,
         u"عربي ودولي"_s,
         {{21, u"الشرق الأوسط"_s}, {22, u"أوروبا وأمريكا"_s}, {23, u"آسيا وأفريقيا"_s}}},
        {3, u"اقتصاد"_s, {{31, u"أسواق وبورصات"_s}, {32, u"طاقة"_s}}},
        {4, u"رياضة"_s, {{41, u"كرة القدم"_s}, {42, u"رياضات أخرى"_s}}},
        {5, u"تكنولوجيا"_s, {}},
        {6, u"صحة"_s, {}},
        {7, u"ثقافة وفنون"_s, {}},
        {8, u"منوعات"_s, {}},
        {-2, u"فيديو"_s, {}},
    };
    for (const MenuEntry &entry : std::as_const(m_menu)) {
        // Home (0) and the video section (-2) are menu targets, not news categories, so they get
        // no entry in the name table.
        if (entry.id <= 0)
            continue;
        m_categoryNames.insert(entry.id, entry.name);
        for (const SubCategory &sub : entry.subCategories) {
            m_categoryNames.insert(sub.id, sub.name);
            // Only sub-categories are entered. That is how categoryNews() finds the articles of 21
            // and 22 when asked for 2, since an article carries just its most specific category.
            m_parentOf.insert(sub.id, entry.id);
        }
    }
}

// Decides the category order first and then fills the articles from newest to oldest. Everything
// derives from the position i and the id, so equal counts give equal data. A different count keeps
// category, title and time at a position but shifts the ids and all that is computed from them.
void SampleContent::buildNews(int count)
{
    const QList<HeadlineTable> tables = newsTables();

    // One slot per article, spread over the sequence in a fixed shuffled order.
    QList<int> slots;
    for (const HeadlineTable &table : tables)
        slots.append(QList<int>(table.count, table.categoryId));
    XorShift rng{0x5eed1234u};
    // Fisher-Yates from the end: position i swaps with a random position from 0 to i, itself
    // included. The whole round is shuffled even for a small count, so a short sequence begins
    // like a long one.
    for (qsizetype i = slots.size() - 1; i > 0; --i)
        std::swap(slots[i], slots[qsizetype(rng.next() % quint32(i + 1))]);
    // Taken before the loop because slots grows inside it. With a count of 1000 the loop copies
    // positions 420 to 999, where 420 repeats position 0 and 999 repeats 999 % 420 = 159.
    const qsizetype round = slots.size();
    for (qsizetype i = round; i < count; ++i)
        slots.append(slots.at(i % round));
    // Cuts the sequence when the count is smaller than a round; after the loop above it changes
    // nothing.
    slots.resize(count);

    // The pointers refer to elements of the local tables list, which must stay unmodified until
    // the articles are done.
    QHash<int, const HeadlineTable *> tableOf;
    for (const HeadlineTable &table : tables)
        tableOf.insert(table.categoryId, &table);
    QHash<int, int> usedInCategory;

    const int total = int(slots.size());
    const QDateTime now = siteNow();
    m_latest.reserve(total);
    for (int i = 0; i < total; ++i) {
        NewsArticle news;
        // Ids fall as i rises: with 420 articles the newest is 1420 and the oldest 1001. They stay
        // without gaps, which the relatedId calculation below relies on.
        news.id = 1000 + total - i;
        news.categoryId = slots.at(i);
        // The lookup cannot come back null, as slots holds only ids taken from these tables. The
        // counter starts at 0 per category, so the fixed headlines land on the newest articles.
        news.title = tableOf.value(news.categoryId)->headline(usedInCategory[news.categoryId]++);
        // Offset in minutes before siteNow(): 0, 30, 49, 79 and so on, that is 18:30, 18:00,
        // 17:41, 17:11. The second term moves by +7 or -4 between neighbours, so the gaps are 30
        // or 19 minutes and the order stays strictly newest first.
        const QDateTime published = now.addSecs(-60LL * (i * 23 + (i * 7) % 11));
        news.date = arabicDate(published);
        news.time = clockTime(published);
        news.thumbnail = u"t%1.png"_s.arg(news.id);
        news.picture = u"n%1.png"_s.arg(news.id);
        news.bodyPicture = u"b%1.png"_s.arg(news.id);
        // Spreads the views over 120 to 24119; id 1420 gets 120 + 11244980 % 24000 = 13100. The
        // product fits an int for the ids of up to MaximumLatestNewsCount articles.
        news.views = 120 + (news.id * 7919) % 24000;
        news.source = sources().at(news.id % sources().size());
        news.paragraphs = paragraphsFor(news.title, news.id);

        // The newest six show one article of each kind on the home screen.
        bool gallery = i % 9 == 4;
        // YouTube wins where both patterns match, as at i = 58, where 58 % 7 = 2 and 58 % 13 = 6.
        NewsArticle::VideoKind video = i % 7 == 2    ? NewsArticle::VideoKind::YouTube
                                       : i % 13 == 6 ? NewsArticle::VideoKind::Vod
                                                     : NewsArticle::VideoKind::None;
        // Beyond the newest six, only articles with neither gallery nor video lose their picture;
        // i = 8 is the first.
        bool withoutPicture = i % 17 == 8 && !gallery && video == NewsArticle::VideoKind::None;
        // Overrides the patterns for the first six positions: gallery with YouTube, VOD, plain
        // with picture, no picture, gallery alone, YouTube alone. Position 2 shows why this is
        // needed, as its pattern would give it a YouTube video.
        switch (i) {
        case 0:
            gallery = true;
            video = NewsArticle::VideoKind::YouTube;
            break;
        case 1:
            gallery = false;
            video = NewsArticle::VideoKind::Vod;
            break;
        case 2:
            gallery = false;
            video = NewsArticle::VideoKind::None;
            break;
        case 3:
            gallery = false;
            video = NewsArticle::VideoKind::None;
            withoutPicture = true;
            break;
        case 4:
            gallery = true;
            video = NewsArticle::VideoKind::None;
            break;
        case 5:
            gallery = false;
            video = NewsArticle::VideoKind::YouTube;
            break;
        default:
            break;
        }
        if (withoutPicture)
            news.picture.clear();
        if (gallery) {
            // Four slides for the newest article, otherwise 3 to 5 depending on the id. Slide
            // numbers start at 1, so article 1420 gets g1420-1.png to g1420-4.png.
            const int slides = i == 0 ? 4 : 3 + news.id % 3;
            for (int k = 1; k <= slides; ++k)
                news.gallery.append(u"g%1-%2.png"_s.arg(news.id).arg(k));
        }
        news.video = video;
        // An article with a VOD video gets a YouTube id as well, so news.video and not the
        // presence of youtubeId tells the kinds apart.
        if (video != NewsArticle::VideoKind::None)
            news.youtubeId = youtubeIdFor(news.id);
        if (video == NewsArticle::VideoKind::Vod) {
            // The prefix 88 keeps these ids apart from the videos' ids, which start with 77,
            // because both are keys of m_vodTitles. Article 1419 becomes 881419.
            news.vodId = u"88%1"_s.arg(news.id);
            m_vodTitles.insert(news.vodId, news.title);
        }
        // Seven ids lower is the article seven positions further on, so the link points to an
        // older one. The bound keeps it inside the list: 1420 links to 1413, while the last seven
        // articles link to nothing.
        if (news.id % 4 == 0 && i + 7 < total)
            news.relatedId = news.id - 7;
        // The current size is the position the article is about to take, so this has to come
        // before the append.
        m_articleIndex.insert(news.id, m_latest.size());
        m_latest.append(news);
    }
}

// Takes ids and titles from fixed positions of the finished news list, hence the minimum of 15
// articles. The item without an article stands in fourth place, between linked ones, so clients
// meet both sorts.
void SampleContent::buildBreakingNews()
{
    for (const int index : {0, 2, 5}) {
        const NewsArticle &news = m_latest.at(index);
        m_breaking.append({news.id, news.title});
    }
    m_breaking.append({0, u"انقطاع مؤقت للكهرباء في بعض أحياء العاصمة بسبب أعمال صيانة طارئة"_s});
    for (const int index : {9, 14}) {
        const NewsArticle &news = m_latest.at(index);
        m_breaking.append({news.id, news.title});
    }
}

void SampleContent::buildVideos()
{
    struct VideoTable
    {
        VideoCategory category;
        int count; // at most leads × tails, so every name is different
        QStringList leads;
        QStringList tails;
    };
    // The category ids must stay consecutive from 101, because the video ids and times below are
    // computed from the distance to 101. Category 105 is deliberately empty and shows a section
    // without videos.
    const QList<VideoTable> tables{
        {{101, u"تقارير إخبارية"_s, u"تقارير مصورة من قلب الحدث"_s},
         35,
         {u"تقرير مصور:"_s, u"بالفيديو:"_s, u"جولة ميدانية:"_s, u"من الميدان:"_s, u"مشاهد حصرية:"_s,
          u"تقرير خاص:"_s, u"لقطات:"_s},
         {u"حركة الأسواق قبل العيد"_s, u"أجواء الاحتفالات في المدينة"_s,
          u"افتتاح الطريق الساحلي الجديد"_s, u"استعدادات موسم الحصاد"_s, u"يوم في حياة صياد"_s}},
        {{102, u"مقابلات"_s, u"حوارات مع صناع القرار والمبدعين"_s},
         12,
         {u"حوار مع وزير الاقتصاد حول"_s, u"لقاء خاص مع خبير تقني عن"_s,
          u"مقابلة مع روائية شابة حول"_s, u"حديث مع مدرب المنتخب عن"_s},
         {u"تحديات المرحلة المقبلة"_s, u"أحلام الشباب العربي"_s, u"مستقبل العمل عن بعد"_s}},
        {{103, u"رياضة"_s, u"أهداف وملخصات المباريات"_s},
         23, // two full pages of the listing and a short third
         {u"أهداف مباراة"_s, u"ملخص مباراة"_s, u"أجمل لقطات مباراة"_s, u"تحليل فني لمباراة"_s,
          u"كواليس مباراة"_s},
         {u"الهلال والنصر"_s, u"الأهلي والزمالك"_s, u"الوحدة والفيصلي"_s, u"المنتخب الوطني وضيفه"_s,
          u"نهائي الكأس 2025"_s}},
        {{104, u"تكنولوجيا"_s, u"مراجعات الأجهزة وشروحات التطبيقات"_s},
         10,
         {u"مراجعة هاتف Galaxy S25"_s, u"تجربة نظارة Vision Pro"_s, u"شرح ميزات iOS 18"_s,
          u"أفضل 5 تطبيقات للتعلم"_s, u"كيف تحمي حسابك على WhatsApp"_s},
         {u"في دقيقتين"_s, u"بالتفصيل"_s}},
        {{105, u"وثائقيات"_s, u"أفلام وثائقية قصيرة"_s}, 0, {}, {}},
    };

    const QDateTime now = siteNow().addSecs(-90 * 60);
    for (const VideoTable &table : tables) {
        m_videoCategories.append(table.category);
        const int categoryIndex = table.category.id - 101;
        // Holds for the empty category too, as 0 <= 0. Its loop then does not run, so the
        // remainders by its empty lists are not evaluated.
        Q_ASSERT(table.count <= table.leads.size() * table.tails.size());
        for (int k = 0; k < table.count; ++k) {
            Video video;
            // Each category owns a block of 100 ids: 101 has 2001 to 2035, 103 has 2201 to 2223. A
            // count above 100 would run into the next block and overwrite entries of m_videoIndex.
            video.id = 2000 + categoryIndex * 100 + k + 1;
            video.categoryId = table.category.id;
            const int lead = k % int(table.leads.size());
            // Pairs leads and tails the same way as HeadlineTable::headline(): in category 101
            // with 7 leads and 5 tails, k = 8 gives lead 1 and tail (1 + 1) % 5 = 2.
            const int tail = (k / int(table.leads.size()) + lead) % int(table.tails.size());
            video.name = table.leads.at(lead) + u' ' + table.tails.at(tail);
            // Videos of a category lie 19 hours apart, newest first, and each category starts two
            // hours before the previous one: 17:00, 15:00, 13:00 and 11:00 on the site's current
            // day.
            const QDateTime published = now.addSecs(-3600LL * (k * 19 + categoryIndex * 2));
            video.date = arabicDate(published);
            video.time = clockTime(published);
            video.picture = u"v%1.png"_s.arg(video.id);
            video.thumbnail = u"vt%1.png"_s.arg(video.id);
            video.bodyPicture = u"vd%1.png"_s.arg(video.id);
            video.views = 300 + (video.id * 4099) % 50000;
            // The second of every three videos is a VOD one, so 2002 gets the id 772002. The
            // others keep the default kind and only need a YouTube id.
            if (k % 3 == 1) {
                video.kind = Video::Kind::Vod;
                video.vodId = u"77%1"_s.arg(video.id);
                m_vodTitles.insert(video.vodId, video.name);
            } else {
                video.youtubeId = youtubeIdFor(video.id);
            }
            video.paragraphs = {
                video.name + u"، " + leadClauses().at(video.id % leadClauses().size()),
                bodySentences().at(video.id % bodySentences().size()),
            };
            m_videoIndex.insert(video.id, m_videos.size());
            m_videos.append(video);
        }
    }
}

void SampleContent::buildCities()
{
    const QString updated = arabicDate(siteNow()) + u" - 18:00";
    // Expects temps as high and low in turn for each day: for d = 1 the high is temps[2] and the
    // low temps[3], which makes 33 and 25 for the first city.
    auto days = [](std::array<const char16_t *, 3> states, std::array<int, 6> temps) {
        const QStringList names{u"السبت"_s, u"الأحد"_s, u"الإثنين"_s};
        QList<DayForecast> result;
        for (int d = 0; d < 3; ++d) {
            // Day numbers 15 to 17 and the names from Saturday on follow 14 March 2025, a Friday.
            // They are not computed from siteNow().
            result.append({names.at(d), QString::number(15 + d), u"مارس"_s,
                           QString::fromUtf16(states.at(d)), QString::number(temps.at(2 * d)),
                           QString::number(temps.at(2 * d + 1))});
        }
        return result;
    };
    m_cities = {
        {u"1"_s, u"دبي"_s, updated, u"31"_s, u"مشمس"_s, u"sunny"_s, u"34"_s, u"26"_s, u"14"_s,
         u"48%"_s, days({u"sunny", u"sunny", u"partly-cloudy"}, {35, 27, 33, 25, 32, 24})},
        {u"2"_s, u"الرياض"_s, updated, u"24"_s, u"غائم جزئيا"_s, u"partly-cloudy"_s, u"29"_s,
         u"17"_s, u"18"_s, u"22%"_s,
         days({u"sunny", u"partly-cloudy", u"cloudy"}, {30, 18, 28, 16, 26, 15})},
        {u"3"_s, u"القاهرة"_s, updated, u"22"_s, u"غائم"_s, u"cloudy"_s, u"25"_s, u"14"_s, u"20"_s,
         u"40%"_s, days({u"cloudy", u"sunny", u"sunny"}, {24, 13, 27, 15, 28, 16})},
        {u"4"_s, u"عمّان"_s, updated, u"14"_s, u"أمطار متفرقة"_s, u"rain"_s, u"16"_s, u"8"_s,
         u"25"_s, u"70%"_s, days({u"rain", u"snow", u"cloudy"}, {13, 7, 9, 2, 12, 5})},
        {u"5"_s, u"الدار البيضاء"_s, updated, u"19"_s, u"غائم جزئيا"_s, u"partly-cloudy"_s, u"21"_s,
         u"13"_s, u"16"_s, u"65%"_s,
         days({u"partly-cloudy", u"rain", u"sunny"}, {20, 12, 18, 11, 22, 13})},
        {u"6"_s, u"بيروت"_s, updated, u"17"_s, u"عواصف رعدية"_s, u"storm"_s, u"19"_s, u"12"_s,
         u"30"_s, u"78%"_s, days({u"storm", u"rain", u"cloudy"}, {18, 11, 17, 10, 19, 12})},
        // A station that sent nothing: every element there, each empty.
        {u"7"_s, u"الكويت"_s, {}, {}, {}, {}, {}, {}, {}, {}, QList<DayForecast>(3)},
        // A station that sent only today and the next day: the other days'
        // elements are missing.
        {u"8"_s, u"مسقط"_s, updated, u"27"_s, u"صاف"_s, u"sunny"_s, u"30"_s, u"22"_s, u"12"_s,
         u"55%"_s, days({u"sunny", u"sunny", u"sunny"}, {31, 23, 0, 0, 0, 0}).first(1)},
    };
}

// Gives null for an unknown id, so callers have to check. The pointer leads into m_latest and must
// not outlive this object.
const NewsArticle *SampleContent::article(int id) const
{
    const auto found = m_articleIndex.constFind(id);
    return found == m_articleIndex.cend() ? nullptr : &m_latest.at(*found);
}

QList<const NewsArticle *> SampleContent::categoryNews(int categoryId) const
{
    QList<const NewsArticle *> result;
    for (const NewsArticle &news : m_latest) {
        // A sub-category matches by its own id, a parent through m_parentOf. One level is enough,
        // as the menu nests no deeper.
        if (news.categoryId == categoryId || m_parentOf.value(news.categoryId) == categoryId)
            result.append(&news);
    }
    return result;
}

// Returns up to six articles, newest first. Position 3 is built without a picture, so the result
// holds positions 0, 1, 2, 4, 5 and 6.
QList<const NewsArticle *> SampleContent::topNews() const
{
    // Articles with a lead picture, since the carousel shows nothing else.
    QList<const NewsArticle *> result;
    for (const NewsArticle &news : m_latest) {
        if (!news.picture.isEmpty())
            result.append(&news);
        if (result.size() == 6)
            break;
    }
    return result;
}

// Compares the category id directly, since video categories have no parents. Both an unknown id
// and the empty category 105 give an empty list.
QList<const Video *> SampleContent::categoryVideos(int categoryId) const
{
    QList<const Video *> result;
    for (const Video &video : m_videos) {
        if (video.categoryId == categoryId)
            result.append(&video);
    }
    return result;
}

const Video *SampleContent::video(int id) const
{
    const auto found = m_videoIndex.constFind(id);
    return found == m_videoIndex.cend() ? nullptr : &m_videos.at(*found);
}

QList<const Video *> SampleContent::topVideos() const
{
    QList<const Video *> result;
    // These ids must exist in the tables of buildVideos(), or a null pointer would enter the list.
    // 2002 and 2202 are VOD videos, the other four YouTube ones, so both kinds appear.
    for (const int id : {2001, 2201, 2101, 2301, 2002, 2202})
        result.append(video(id));
    return result;
}

const Video *SampleContent::highlightedVideo() const
{
    // 2001 has a time offset of 0 and is therefore the newest video of all.
    return video(2001);
}

bool SampleContent::isVodId(const QString &vodId) const
{
    return m_vodTitles.contains(vodId);
}

// Covers the videos of articles and of the video section alike. An unknown id gives an empty
// string; isVodId() tells whether the id exists.
QString SampleContent::vodTitle(const QString &vodId) const
{
    return m_vodTitles.value(vodId);
}

const City &SampleContent::defaultCity() const
{
    // Picks by position, not by id: index 1 is the second city, Riyadh, whose id is "2".
    return m_cities.at(1);
}
