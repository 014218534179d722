-- Puts pandoc's reading of a book in the conventions of Quickleaf's text before the two are
-- compared word for word, so that what differs is what one of them lost, added or moved,
-- not how each writes what both read:
--   note references go, by the marks Quickleaf goes by (epub:type="noteref",
--     role="doc-noteref", the classes footnote-reference, footnote-ref, fnanchor, noteref,
--     a superscript holding a link within the book), with the space before one where
--     punctuation follows it, and so do pandoc's own notes and a link that is only the arrow
--     back from a note;
--   a heading's permalink (class headerlink, aria-hidden, a link that is only a pilcrow,
--     section sign, # or link symbol) goes, and so does a page's navigation (a block whose
--     role is navigation; compare.py hands pandoc a page's <nav> as one);
--   a superscript or subscript right after a word is joined to it by ^ or _ ("2^64"),
--     where pandoc writes ⁶⁴ or ^(st);
--   bullets, rules and pictures, which Quickleaf does not show, go (a figure's caption
--     stays);
--   a table becomes its cells' text, a row after a row, where pandoc draws it in columns
--     whose text it may wrap.

local note_classes = { ["footnote-reference"] = true, ["footnote-ref"] = true,
                       ["fnanchor"] = true, ["noteref"] = true }

local function has_token(value, token)
  if not value then return false end
  for word in value:gmatch("%S+") do
    if word:lower() == token then return true end
  end
  return false
end

local function into_book(target)
  return not target:match("^%a[%w+.-]*:")
end

local function is_note_reference(link)
  local attributes = link.attributes
  if has_token(attributes["epub:type"], "noteref") or has_token(attributes["role"], "doc-noteref") then
    return true
  end
  if into_book(link.target) then
    for _, class in ipairs(link.classes) do
      if note_classes[class] then return true end
    end
  end
  return false
end

local function is_permalink(link)
  if has_token(link.classes and table.concat(link.classes, " "), "headerlink") or
     link.attributes["aria-hidden"] and link.attributes["aria-hidden"] ~= "false" then
    return true
  end
  local text = pandoc.utils.stringify(link.content):gsub("%s", "")
  for _, mark in ipairs({ "\u{B6}", "\u{A7}", "#", "\u{1F517}" }) do
    text = text:gsub(mark, "")
  end
  return text == "" and pandoc.utils.stringify(link.content):gsub("%s", "") ~= ""
end

local function only_back_arrow(inlines)
  local text = pandoc.utils.stringify(inlines):gsub("\u{FE0E}", ""):gsub("\u{FE0F}", ""):gsub("%s", "")
  return text:find("\u{21A9}") ~= nil and text:gsub("\u{21A9}", "") == ""
end

-- A superscript that holds a link within the book, brackets and commas aside.
local function is_note_mark(superscript)
  local link = false
  for _, inline in ipairs(superscript.content) do
    if inline.t == "Link" and into_book(inline.target) then
      link = true
    elseif inline.t == "Str" then
      if not inline.text:match("^[%[%](),]*$") then return false end
    elseif inline.t ~= "Space" then
      return false
    end
  end
  return link
end

local function set_apart(inlines)
  local result = pandoc.List()
  for _, inline in ipairs(inlines) do
    if inline.t == "Superscript" or inline.t == "Subscript" then
      local previous = result[#result]
      if previous and previous.t == "Str" then
        result:insert(pandoc.Str(inline.t == "Superscript" and "^" or "_"))
      end
      result:extend(inline.content)
    else
      result:insert(inline)
    end
  end
  return result
end

local function blocks_of_table(table)
  local blocks = pandoc.List()
  blocks:extend(table.caption.long or {})
  local function rows(list)
    for _, row in ipairs(list) do
      for _, cell in ipairs(row.cells) do
        blocks:extend(cell.contents)
      end
    end
  end
  rows(table.head.rows)
  for _, body in ipairs(table.bodies) do
    rows(body.head)
    rows(body.body)
  end
  rows(table.foot.rows)
  return blocks
end

local function items(list)
  local blocks = pandoc.List()
  for _, item in ipairs(list.content) do
    blocks:extend(item)
  end
  return blocks
end

-- A link within the book that holds nothing but a superscript.
local function is_superscript_link(link)
  return into_book(link.target) and #link.content == 1 and link.content[1].t == "Superscript"
end

local holding_marks = { ".", ",", ";", ":", "!", "?", ")", "]", "}", "\u{BB}", "\u{2019}",
                        "\u{201D}", "\u{2026}", "\u{3001}", "\u{3002}", "\u{FF01}", "\u{FF09}",
                        "\u{FF0C}", "\u{FF1A}", "\u{FF1B}", "\u{FF1F}" }

local function holds_to_word_before(text)
  for _, mark in ipairs(holding_marks) do
    if text:sub(1, #mark) == mark then return true end
  end
  return false
end

-- Leaves out the inlines `drop` picks, and the space before a note reference left out where
-- what follows it begins with punctuation that holds to the word before, as Quickleaf does.
local function drop_inlines(inlines, drop)
  local result = pandoc.List()
  local dropped_note = false
  for k, inline in ipairs(inlines) do
    local what = drop(inline, k)
    if what then
      dropped_note = dropped_note or what == "note"
    else
      if dropped_note and inline.t == "Str" and result[#result] and result[#result].t == "Space"
         and holds_to_word_before(inline.text) then
        result:remove(#result)
      end
      if inline.t ~= "Space" then dropped_note = false end
      result:insert(inline)
    end
  end
  return result
end

local function drop_links(inlines)
  return drop_inlines(inlines, function(inline)
    if inline.t ~= "Link" then return nil end
    if is_note_reference(inline) then return "note" end
    if only_back_arrow(inline.content) or is_permalink(inline) then return "mark" end
    return nil
  end)
end

-- A note's mark that begins its paragraph is the note's own number, and stays.
local function drop_note_marks(inlines)
  return drop_inlines(inlines, function(inline, k)
    local mark = (inline.t == "Superscript" and is_note_mark(inline)) or
                 (inline.t == "Link" and is_superscript_link(inline))
    return mark and k > 1 and "note" or nil
  end)
end

-- Notes and marks first, then what is left of superscripts, lists and tables.
return {
  {
    Note = function() return {} end,
    -- A figure's caption is text (pandoc 2.17 holds it as its picture's description).
    Image = function(image)
      if image.title:match("^fig:") then return image.caption end
      return {}
    end,
    Inlines = drop_links,
    Div = function(div)
      if has_token(div.attributes["role"], "navigation") then return {} end
    end,
  },
  { Inlines = drop_note_marks },
  {
    Inlines = set_apart,
    HorizontalRule = function() return {} end,
    BulletList = items,
    Table = blocks_of_table,
  },
}
