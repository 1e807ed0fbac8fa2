#include "logdata/zeilentexte.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Rows keep their texts through resizing within the rows, lose them beyond,
// and compare equal to the plain list of the same texts.
TEST(TZeilenTexte, BehavesLikeAListOfTexts)
{
    TZeilenTexte t{"", "E1", "", "E2 a"};
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1], "E1");
    EXPECT_EQ(t[2], "");
    EXPECT_EQ(t.MitText(), 2u);
    EXPECT_EQ(t, (std::vector<std::string>{"", "E1", "", "E2 a"}));
    EXPECT_FALSE(t == (std::vector<std::string>{"", "E1", "", "E2 b"}));
    EXPECT_FALSE(t == (std::vector<std::string>{"", "E1", ""}));

    t.resize(3); // row 3 and its text go
    t.resize(5); // two new rows without text
    EXPECT_EQ(static_cast<std::vector<std::string>>(t), (std::vector<std::string>{"", "E1", "", "", ""}));
    EXPECT_THROW(t.at(5), std::out_of_range);

    t[4] = "E3";
    t[0]; // a row written with an empty text is a row without text
    EXPECT_EQ(t, (std::vector<std::string>{"", "E1", "", "", "E3"}));
    EXPECT_EQ(t.MitText(), 2u);

    t.assign(3, "x");
    EXPECT_EQ(t, (std::vector<std::string>{"x", "x", "x"}));
    t.assign(2, "");
    EXPECT_EQ(t.MitText(), 0u);
    EXPECT_EQ(t.size(), 2u);
}
