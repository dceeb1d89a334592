#!/usr/bin/env bash
# Rebuilds the seed corpus fuzz/corpus/: one document of every kind that the
# sample feed server answers, plus hand-written edge documents. The corpus is
# committed, so keep it small (well under 1 MB).
#   fuzz/make_corpus.sh
# Environment: FEED_SERVER (a built dovrel-feed-server; otherwise it is built
# in BUILD_DIR, default <repo>/build-bench, with the default compiler),
# SOURCE_DIR (default <repo>).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=${SOURCE_DIR:-$(dirname "$here")}
build_dir=${BUILD_DIR:-$source_dir/build-bench}
corpus=$here/corpus

server=${FEED_SERVER:-}
if [ -z "$server" ]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" --target dovrel-feed-server
    server=$build_dir/tools/feed-server/dovrel-feed-server
fi

work=$(mktemp -d)
# shellcheck source=../scripts/feed-server-env.sh
. "$source_dir/scripts/feed-server-env.sh"
cleanup() {
    stop_feed_server
    rm -rf "$work"
}
trap cleanup EXIT

start_feed_server "$server" || exit 1
base=$DOVREL_BASE
feeds=${base}feeds/

rm -rf "$corpus"
mkdir -p "$corpus"

# get NAME ENDPOINT [FIELD=VALUE...]: GET without fields, form POST with them.
get() {
    local name=$1 endpoint=$2
    shift 2
    local form=()
    for field in "$@"; do
        form+=(--data-urlencode "$field")
    done
    curl -sSf --max-time 10 "${form[@]}" "$feeds$endpoint" -o "$corpus/$name.xml"
}
# The texts of the first element NAME of a saved document, one per line.
texts() {
    sed -n "s|.*<$2>\([^<]*\)</$2>.*|\1|p" "$corpus/$1.xml"
}

get home getHomePageV2.aspx
get latest-news-page getNews.aspx li=30 top=30
get latest-news-end getNews.aspx li=100000 top=30
get breaking-news getBreakingNews.aspx
get categories getCategoriesV2.aspx
category=$(texts categories Id | grep -E '^[1-9][0-9]*$' | head -n 1)
get category-news getCategoryNews.aspx "CategoryId=$category" LastIndex=0
get weather getweather.aspx
get video-highlighted getVideoHighlighted.aspx
get video-categories getVideosCategoriesV2.aspx
video_category=$(texts video-categories Id | head -n 1)
get video-highlighted-category getVideoHighlighted.aspx "CatID=$video_category"
get category-videos getCategoryVideosListingV2.aspx li=0 top=10 "CatID=$video_category"
video=$(texts category-videos id | head -n 1)
get video-details getVideoDetails.aspx "VideoID=$video"
get video-companions GetVideoDcontrols.aspx "CatID=$video_category" "VID=$video"
get article-unknown getNewsDetails.aspx?NewsId=0

# One article of each kind, from the first page of latest news.
get latest-news-first getNews.aspx li=0 top=30
for id in $(texts latest-news-first Id); do
    curl -sSf --max-time 10 "${feeds}getNewsDetails.aspx?NewsId=$id" -o "$work/article.xml"
    if grep -q '<GalleryItem>' "$work/article.xml"; then
        kind=gallery
    elif grep -q '<VideoType>1</VideoType>' "$work/article.xml"; then
        kind=youtube
    elif grep -q '<VideoType>2</VideoType>' "$work/article.xml"; then
        kind=vod
    elif grep -qE '<Picture>[^<]+</Picture>' "$work/article.xml"; then
        kind=picture
    else
        kind=no-picture
    fi
    [ -e "$corpus/article-$kind.xml" ] || cp "$work/article.xml" "$corpus/article-$kind.xml"
done
rm "$corpus/latest-news-first.xml"
# A fixed port in the saved locations, so that a rebuilt corpus only differs
# where the documents do.
sed -i "s|${base//./\\.}|http://127.0.0.1:8080/|g" "$corpus"/*.xml

# Hand-written edge documents.
decl='<?xml version="1.0" encoding="utf-8"?>'
printf '%s\n<HomePage/>\n' "$decl" >"$corpus/edge-empty-root.xml"
printf '%s\n<HomePage><weather><city>عمّان</city></weather></HomePage>\n' "$decl" \
    >"$corpus/edge-absent-lists.xml"
printf '%s\n<LatestNews><lstLatestNews><latestnews><Id>1</Id><Id>2</Id><Title>خبر</Title><HasVideo>true</HasVideo></latestnews><lstLatestNews/></lstLatestNews></LatestNews>\n' \
    "$decl" >"$corpus/edge-two-ids.xml"
cat >"$corpus/edge-dtd-entities.xml" <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE HomePage [
 <!ENTITY a "خبر خبر خبر خبر">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">
]>
<HomePage><lstLatestNews><latestnews><Title>&c;</Title></latestnews></lstLatestNews></HomePage>
EOF
{
    echo "$decl"
    for _ in $(seq 70); do printf "<lstLatestNews>"; done
    for _ in $(seq 70); do printf "</lstLatestNews>"; done
    echo
} >"$corpus/edge-deep-nesting.xml"
printf '<?xml version="1.0" encoding="windows-1256"?>\n<HomePage><weather><city>%s</city><CurrentTemp>30</CurrentTemp></weather></HomePage>\n' \
    "$(printf 'القاهرة' | iconv -f utf-8 -t windows-1256)" >"$corpus/edge-windows-1256.xml"
printf '%s\n<HomePage><lstTopNews><topnews><Title>خبر</topnews></lstTopNews>\n' "$decl" \
    >"$corpus/edge-malformed.xml"
printf '%s\n<HomePage><lstLatestNews><latestnews><Title><![CDATA[<b>خبر</b>]]> &amp; &#x627;<!-- c --></Title><?pi x?></latestnews></lstLatestNews></HomePage>\n' \
    "$decl" >"$corpus/edge-cdata-references.xml"
printf '%s\n<HomePage><a/></HomePage>\n<HomePage/>\n' "$decl" >"$corpus/edge-two-roots.xml"

# The screen targets answer every request of a screen with the same bytes,
# so one document can fill both of its readers: the two answers of each
# video screen under one root.
both() {
    local name=$1
    shift
    {
        echo "$decl"
        echo '<Both>'
        for part in "$@"; do sed '1,2d;$d' "$corpus/$part.xml"; done
        echo '</Both>'
    } >"$corpus/$name.xml"
}
both both-video-categories video-highlighted video-categories
both both-video-listing video-highlighted-category category-videos
both both-video-details video-details video-companions
# Ids with blanks, paths and query characters, a sub-category under the
# other spelling of its id, two cities under one id.
cat >"$corpus/edge-ids.xml" <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<Both><lstCategory><category><Id> 12</Id><Name>رياضة</Name><ChildrensCnt> 2</ChildrensCnt>
<SubCategories><SubCategory><Id>41</Id><Name>كرة القدم</Name></SubCategory>
<SubCategory><id>../42</id><Name>السلة</Name></SubCategory></SubCategories></category>
<category><Id>-2</Id><Name>فيديو</Name><ChildrensCnt>x</ChildrensCnt></category></lstCategory>
<HighlightedVideo><id> 201</id><Name>افتتاح المعرض</Name><CategoryID>?a=1&amp;b</CategoryID>
<VideoType>2</VideoType><ItworksId>../x?y</ItworksId></HighlightedVideo>
<Videos><Video><id>999999999999999999999</id><Name>لقطة</Name></Video></Videos>
<Weathers><City><cityID>1</cityID><cityName>دبي</cityName></City>
<City><cityID>1</cityID><cityName>الشارقة</cityName></City></Weathers></Both>
EOF

# Article bodies for the body pass, as CDATA so that mutations reach the markup.
article() {
    printf '%s\n<NewsDetails><lstNewsDetails><news><Title>خبر</Title><LongDescription><![CDATA[' "$decl"
    cat
    printf ']]></LongDescription><hasMulitiplePictures>False</hasMulitiplePictures></news></lstNewsDetails></NewsDetails>\n'
}
# repeat N TEXT: TEXT N times, without a newline.
repeat() {
    local i
    for ((i = 0; i < $1; i++)); do printf '%s' "$2"; done
}
{ repeat 5000 '<div>'; printf 'نص'; repeat 5000 '</div>'; } | article >"$corpus/article-body-deep-divs.xml"
{ repeat 2500 '<div>س'; } | article >"$corpus/article-body-deep-text.xml"
{ repeat 800 '<ul><li><table><tr><td><b><span>'; printf 'خبر'; } | article \
    >"$corpus/article-body-deep-mixed.xml"
{ repeat 300 '<p>فقرة<li>بند<td>خانة<dd>تعريف<tr>'; } | article >"$corpus/article-body-unclosed.xml"
{
    repeat 150 '<img src="https://site.test/p.jpg">'
    printf '<img src="file:///dev/zero"><img src="qrc:/x.png"><img src="rel.png"><img src="data:image/png;base64,AA==">'
    printf '<table><tr><td background="file:///dev/zero">أ</td><td style="background-image:url(qrc:/y.png)">ب</td></tr></table>'
    printf '<style>@import url(file:///dev/zero); p { background-image: url(file:///etc/passwd) }</style>'
    printf '<p style="background-image:url(file:///dev/zero)">ج</p>'
} | article >"$corpus/article-body-pictures.xml"
printf '%s' '<!DOCTYPE html><!-- <div> --><script>if (a<b) x()</script><p align=center>1 < 2 <3 </ 4>'\
'<A HREF='"'"'x&amp;y'"'"' title="a>b" data-x=1 checked>رابط</A>&amp;&#x627;&nbsp;<br/><hr><IMG SRC=https://site.test/a.jpg>' |
    article >"$corpus/article-body-markup.xml"

count=$(find "$corpus" -type f | wc -l)
size=$(du -sb "$corpus" | cut -f1)
echo "fuzz/corpus: $count documents, $size bytes"
if [ "$size" -ge 1000000 ]; then
    echo "make_corpus: the corpus is over 1 MB; trim it before committing" >&2
    exit 1
fi
