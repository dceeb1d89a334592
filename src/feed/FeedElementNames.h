#pragma once

// Element names of feed items that the site leaves to the reader and the
// server to agree on. The sample feed server includes this header too, so the
// two can never drift apart.
namespace FeedElementNames {

// The headline of a top-news, latest-news or category-news item, and the
// title of a top video.
inline constexpr char Headline[] = "Title";
// The publishing date of a latest-news or category-news item, shown as sent.
inline constexpr char PublishDate[] = "PublishDate";
// The publishing time of a category-news item, shown as sent.
inline constexpr char PublishTime[] = "PublishTime";
// Marks a news item that carries a video; set only when its text is "True".
inline constexpr char HasVideo[] = "HasVideo";

} // namespace FeedElementNames
