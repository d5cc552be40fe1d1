-- wrk: the game's leaderboard request, levels 1 to 4 in turn, with the header it sets.
local level = 0
local headers = { ["Content-Type"] = "application/json; charset=utf-8" }

request = function()
  level = level % 4 + 1
  return wrk.format("GET", "/Prod/queryAll?Level=" .. level, headers)
end
