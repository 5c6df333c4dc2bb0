-- Many small text operations: short texts made, cut, measured, cased and compared.
local n = 0
for i = 0, 1000000 - 1 do
  local s = "ab" .. tostring(i % 10) .. "cd"
  local t = string.sub(s, 2, 4)
  n = n + #t
  if string.upper(t) == "B5C" then n = n + 7 end
end
print("result " .. n)
