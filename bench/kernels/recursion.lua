-- Deep recursion: a function that calls itself 5000 levels deep, 1000 times over.
local depth, total = 0, 0
local function down()
  depth = depth + 1
  if depth < 5000 then down() end
  total = (total + depth) % 1000000
  depth = depth - 1
end
for round = 1, 1000 do down() end
print("result " .. total)
