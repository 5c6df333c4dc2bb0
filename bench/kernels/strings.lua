-- String building: append one digit at a time, starting again at 1000 characters.
local t, full, total = "", 0, 0
for i = 0, 1000000 - 1 do
  t = t .. tostring(i % 10)
  if #t >= 1000 then
    full = full + 1
    total = total + #t
    t = ""
  end
end
total = total + #t
print("result " .. full .. " " .. total)
